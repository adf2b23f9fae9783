// The image operations of the texture generator, one function per operation code.
// Each takes the generator (buffers, size, random numbers) and the ten parameters of its slot.
#pragma once

// Only references are taken, so the forward declaration suffices.
class TextureGenerator;

// Generators write their result into the buffer named by p[0].
void opValueNoise(TextureGenerator& g, const float* p);
void opFractalNoise(TextureGenerator& g, const float* p);
void opRadialGradient(TextureGenerator& g, const float* p);
void opFill(TextureGenerator& g, const float* p);
void opCheckerboard(TextureGenerator& g, const float* p);
void opSoftCells(TextureGenerator& g, const float* p);

// Combiners read buffers p[0] and p[1] and write R, G and B of buffer p[2]. The random pick writes
// all four bytes.
void opWeightedSum(TextureGenerator& g, const float* p);
void opProduct(TextureGenerator& g, const float* p);
void opRandomPick(TextureGenerator& g, const float* p);

// Colour operations read p[0] and write p[1], with per-channel amounts in p[2] .. p[4]. Inversion
// takes no amounts and flips alpha as well.
void opRgbScale(TextureGenerator& g, const float* p);
void opHsvScale(TextureGenerator& g, const float* p);
void opRgbOffset(TextureGenerator& g, const float* p);
void opHsvOffset(TextureGenerator& g, const float* p);
void opInvert(TextureGenerator& g, const float* p);

// Filters read a scratch copy of p[0] before writing p[1], so both parameters may name the same
// buffer.
void opEdgeMagnitude(TextureGenerator& g, const float* p);
void opBlur(TextureGenerator& g, const float* p);
void opSharpen(TextureGenerator& g, const float* p);
void opHorizontalEdges(TextureGenerator& g, const float* p);
void opVerticalEdges(TextureGenerator& g, const float* p);
void opTriangleBlur(TextureGenerator& g, const float* p);
void opMinimum(TextureGenerator& g, const float* p);
void opMaximum(TextureGenerator& g, const float* p);

// Their parameter positions follow their entries in the operation table.
void opMirrorBlend(TextureGenerator& g, const float* p);
void opDisplacement(TextureGenerator& g, const float* p);
void opJitter(TextureGenerator& g, const float* p);
void opShift(TextureGenerator& g, const float* p);
void opPolarMapping(TextureGenerator& g, const float* p);
