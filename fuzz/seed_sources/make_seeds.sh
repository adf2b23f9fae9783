#!/usr/bin/env bash
# Regenerates the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the production's small
# sources and the tiny sources here, with the compilers of a build: small valid files only, since
# large seeds slow every fuzzer down.
#   bash fuzz/seed_sources/make_seeds.sh build/bin
set -euo pipefail
bin=$(realpath "${1:?usage: make_seeds.sh BUILD_BIN_DIR}")
cd "$(dirname "$0")/.."
src=seed_sources data=../data
out=corpus
# Only the corpora made here are replaced; other targets keep theirs.
rm -rf "$out"/{texture_generator,song_loader,lyric_timings,phoneme_table,project_loader,pak_reader}_fuzzer
rm -rf "$out"/{texture_source,song_source,phoneme_source,project_source,texture_list,scene_list}_fuzzer
rm -rf "$out"/{module_chain,disk_path,capture_options,scenepreview_options}_fuzzer
rm -rf "$out"/{pose_reader,sequence_reader,pose_source,sequence_source}_fuzzer
seed() { mkdir -p "$out/$1"; cat >"$out/$1/$2"; }
arguments() { printf '%s\0' "$@"; }

# Compiled with the production's compilers.
mkdir -p "$out"/{texture_generator_fuzzer,song_loader_fuzzer,lyric_timings_fuzzer,phoneme_table_fuzzer}
mkdir -p "$out"/{project_loader_fuzzer,pak_reader_fuzzer}
for t in white grabbed; do "$bin/texc" "$data/data/$t.tex.txt" -o "$out/texture_generator_fuzzer/$t.tex"; done
"$bin/songc" "$src/tiny.sim.txt" -o "$out/song_loader_fuzzer/tiny.sim" --timings "$out/lyric_timings_fuzzer/tiny.sim.timings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$bin/songc" "$data/test.sim.txt" -o "$scratch/test.sim" --timings "$out/lyric_timings_fuzzer/test.sim.timings"
"$bin/phonc" "$data/data/speak.dat.txt" -o "$out/phoneme_table_fuzzer/speak.dat"
"$bin/phonc" "$src/tiny.dat.txt" -o "$out/phoneme_table_fuzzer/tiny.dat"
"$bin/vxpc" "$src/tiny.vxp.txt" -o "$out/project_loader_fuzzer/tiny.vxp"
printf 'used_textures.log\t%s\ndata\\standard_scenes.vxs\t%s\n' "$(realpath "$data/used_textures.log")" \
  "$(realpath "$src/standard_scenes.vxs")" >"$scratch/pak.list"
"$bin/pakbuild" "$scratch/pak.list" "$out/pak_reader_fuzzer/small.pak" "$scratch/pak.S"

# Sources and text files as they are.
mkdir -p "$out"/{texture_source_fuzzer,song_source_fuzzer,phoneme_source_fuzzer,project_source_fuzzer}
mkdir -p "$out"/{texture_list_fuzzer,scene_list_fuzzer}
for t in white grabbed stone; do cp "$data/data/$t.tex.txt" "$out/texture_source_fuzzer/"; done
cp "$src/tiny.sim.txt" "$out/song_source_fuzzer/"
cp "$src/tiny.dat.txt" "$out/phoneme_source_fuzzer/"
cp "$src/tiny.vxp.txt" "$out/project_source_fuzzer/"
cp "$data/used_textures.log" "$out/texture_list_fuzzer/"
cp "$src/standard_scenes.vxs" "$out/scene_list_fuzzer/"

# Scene scripts: the production's and a tiny one using every block.
mkdir -p "$out/scene_script_fuzzer"
cp "$data/data/kuppel.vxs" "$src/tiny.vxs" "$src/values.vxs" "$out/scene_script_fuzzer/"

# Mesh files compiled with meshc, and their sources.
mkdir -p "$out"/{mesh_reader_fuzzer,mesh_source_fuzzer}
for m in ../tests/model/sample_scene.vx4.txt "$src/twisted_box.vx4.txt"; do
  "$bin/meshc" "$m" -o "$out/mesh_reader_fuzzer/$(basename "$m" .txt)"
  cp "$m" "$out/mesh_source_fuzzer/"
done

# Pose and sequence files compiled with posec and seqc, and their sources.
mkdir -p "$out"/{pose_reader,sequence_reader,pose_source,sequence_source}_fuzzer
"$bin/posec" "$src/arm.va4.txt" -o "$out/pose_reader_fuzzer/arm.va4"
"$bin/seqc" "$src/wave.vt4.txt" -o "$out/sequence_reader_fuzzer/wave.vt4"
cp "$src/arm.va4.txt" "$out/pose_source_fuzzer/"
cp "$src/wave.vt4.txt" "$out/sequence_source_fuzzer/"

# Cut out or hand-written: the tiny song's module chain, archive names and option lists (one
# argument after another, NUL-separated).
# The synthesized instrument's chain lies at bytes 46 to 113 of tiny.sim (move these with it).
dd if="$out/song_loader_fuzzer/tiny.sim" bs=1 skip=46 count=68 status=none | seed module_chain_fuzzer blip
printf '%s' 'data\Kuppel.vxs' | seed disk_path_fuzzer exact
printf '%s' 'DATA\SUB\deep.txt' | seed disk_path_fuzzer other_case
printf '%s' 'data\shared.tex' | seed disk_path_fuzzer common
printf '%s' 'data\inside.vxs' | seed disk_path_fuzzer archived
arguments --frames dir --fps 10 --end 5 --wav out.wav | seed capture_options_fuzzer frames
arguments --video out.mp4 --size 320x240 --start 1.5 | seed capture_options_fuzzer video
arguments --frames dir --at 3.5,12 | seed capture_options_fuzzer at
arguments --help | seed capture_options_fuzzer help
arguments a.vxs --at 0,2.5 -o 'x_{t}.png' | seed scenepreview_options_fuzzer at
arguments --scene kuppel --range 0:1.7 --fps 5 --pose 'data\test.va4' --sequence 'data\test.vt4' --blend 0:0.25 \
  --limb MDArmLinks,DummySchulterLinks,DummyEllbogenLinks --strip s.png | seed scenepreview_options_fuzzer strip
arguments --scene kuppel --range 0:2 --pose p.va4 --keys 0,1 --video v.mp4 --size 64x48 | seed scenepreview_options_fuzzer video
# compiler_paths_fuzzer: source, output and second output as indices into its names, then the text.
rm -rf "$out/compiler_paths_fuzzer"
printf '\000\011\377page 0\n' | seed compiler_paths_fuzzer plain
printf '\000\012\011two outputs' | seed compiler_paths_fuzzer two_outputs
printf '\000\002\377the source by a link' | seed compiler_paths_fuzzer output_is_source
printf '\005\011\377' | seed compiler_paths_fuzzer fifo
printf '\006\011\377' | seed compiler_paths_fuzzer huge
printf '\000\014\377!refused' | seed compiler_paths_fuzzer compile_error
