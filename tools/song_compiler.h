// Compiles the readable song source to the song file the player loads ("test.sim").
//
// Source format (one statement per line; "#" starts a comment; blank lines are ignored):
//   tempo 140                     beats per minute (1 to 255)
//   ticks 32                      ticks per whole note (1 to 255); a bar is a whole note (4/4)
//
//   instrument NAME gm PROGRAM    General MIDI program 0 to 127 (on slot 9: a drum kit)
//   instrument NAME synth         a module chain, one module per line, then "end":
//     sine|square|noise|saw A|B ENV DURATION   oscillator (DURATION in seconds, "-" when the
//                                              buffer exists already)
//     normalise A|B               amp A|B ENV               lowpass A|B CUTOFF RESONANCE
//     bandpass A|B CENTRE RADIUS  mix | ring | diff         (combine B into A)
//   instrument NAME speech        sung phrases (at most 68: notes 60 to 127), then "end":
//     phrase NAME "Lyric line" WORD:NOTE:LENGTH ...
//       WORD in phoneme letters ("_" for the pause letter space), LENGTH in eighths of a beat;
//       "+WORD" is a further syllable of the word before it. The sung words (syllables joined)
//       must be as many as the lyric's words, which the karaoke sweep follows one for one.
//   ENV is a number or a note name (constant) or "env t1 l1 t2 l2 t3 l3 t4 l4" (times are
//   proportions of the buffer's duration).
//
//   pattern NAME ... end          reusable track items
//   track NAME slot S [volume V] instrument INSTR ... end   (one instrument per slot)
//     items: NOTE/LEN  [NOTE NOTE ...]/LEN (chord)  r/LEN (rest)  sing PHRASE[/LEN]
//            play PATTERN [xN] [+T|-T] (repeat, transpose)  bar N (move to bar N, from 1)
//            gate G (sounding share of each length, default 1)
//   NOTE: C4 is MIDI 60 (sharps C#4, flats Db4; "#" starts a comment only before a token), a number, or a drum name (kick snare clap hat
//   ohat crash ride tomlo tommid tomhi rim shaker). LEN: 4 = quarter, 8. = dotted eighth,
//   t6 = 6 ticks.
#pragma once

#include <string>
#include <vector>

struct PhraseTiming {
  double start = 0;  // seconds from the song's start
  double end = 0;
  std::string lyric;
  std::vector<double> wordEnds;  // when each sung word ends, seconds from the song's start
};

struct SongCompileResult {
  std::vector<unsigned char> bytes;
  std::vector<PhraseTiming> timings;  // every sung phrase, in order of start
  std::vector<std::string> errors;    // "FILE:LINE: message"
};

SongCompileResult compileSongSource(const std::string& source, const std::string& fileName);

// The timings as text, one line per phrase: "START END words=E1,E2,... lyric" (seconds, three
// decimals; E1.. are the ends of the sung words, which the timeline's karaoke sweep follows).
std::string formatPhraseTimings(const std::vector<PhraseTiming>& timings);
