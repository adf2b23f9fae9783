#!/usr/bin/env python3
"""Measures the karaoke lines of a compiled timeline against the song's word times.

    python3 scripts/measure-karaoke.py [BUILD_DIR] [--fps 60] [--verbose]

Reads BUILD_DIR/pak/Moonshale.vxp (the compiled timeline) and BUILD_DIR/pak/test.sim.timings
(when each sung phrase starts and each sung word ends, from the song compiler, sample-exact with
the sound: a word starts where the word before it ends). It evaluates every karaoke line's parts as
the player does (single-precision part times, linear keys) on the capture's frame clock, and checks:

- the highlight reaches every sung word's first letter within 50 ms of the word's start: the first
  frame whose highlight edge lies past the letter's left end plus 4.5 pixels (past the first ink
  column of every glyph of the face) comes at most 50 ms after the start, and no frame more than
  50 ms before the start has the edge past the letter's left end less half a pixel (before any of
  its ink);
- no piece of a phrase split over two rows shows before an earlier piece;
- every line shows at least one second before its first word and on every frame until its last
  word has been sung.

Prints the figures and every failure; exits with 1 when a check fails.
"""
import math
import os
import statistics
import struct
import sys

PIXEL = 2.0 / 640
# Advances in pixels of characters 32 to 127 in the face the 2D scene draws text with
# (tools/karaoke_lines.cpp holds the same table, which a test checks against the font).
ADVANCE = [
    12, 14, 20, 23, 23, 35, 30, 10, 14, 14, 16, 25, 12, 14, 12, 12,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 14, 14, 25, 25, 25, 26,
    41, 29, 30, 30, 30, 28, 26, 33, 30, 12, 23, 30, 26, 35, 30, 33,
    28, 33, 30, 28, 27, 30, 28, 39, 28, 28, 26, 14, 12, 14, 25, 23,
    14, 23, 26, 23, 26, 23, 14, 26, 26, 12, 12, 23, 12, 37, 26, 26,
    26, 26, 16, 23, 14, 26, 23, 33, 23, 23, 21, 16, 12, 16, 25, 15,
]
LIT_PIXELS = 4.5     # past every glyph's first ink column
TOUCH_PIXELS = -0.5  # before any glyph's ink
TOLERANCE = 0.050
LEAST_LEAD = 1.0


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def width(text, chars):
    return sum(ADVANCE[ord(c) - 32] for c in text[:chars]) * PIXEL


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def line(self):
        end = self.data.index(b'\n', self.at)
        text = self.data[self.at:end].rstrip(b'\r').decode('latin-1')
        self.at = end + 1
        return text

    def take(self, fmt):
        value = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return value if len(value) > 1 else value[0]


def read_parameter(r):
    name, kind = r.line(), r.take('B')
    constant = r.take('d')
    r.take('4d')
    keys = [r.take('2d') for _ in range(r.take('B'))]
    low, high = r.take('2d')
    return name, {'type': kind, 'constant': constant, 'keys': keys, 'min': low, 'max': high, 'text': r.line()}


def read_project(path):
    r = Reader(open(path, 'rb').read())
    r.line(), r.line(), r.take('d'), r.line(), r.take('3d'), r.line()
    for _ in range(r.take('i')):
        r.take('d')
    r.take('i')
    parts = []
    for _ in range(r.take('i')):
        r.line(), r.take('i')
        start, _, duration = r.take('3d')
        r.take('3B'), r.take('d'), r.take('B')
        calls = []
        for _ in range(r.take('B')):
            scene, function = r.line(), r.line()
            calls.append((scene, function, dict(read_parameter(r) for _ in range(r.take('B')))))
        parts.append({'start': f32(start), 'duration': f32(duration), 'calls': calls})
    return parts


def value(p, relative):
    """A constant or linear parameter at a relative time, as timeline/parameter.cpp evaluates it."""
    keys = p['keys']
    if p['type'] != 1 or not keys:
        v = p['constant']
    else:
        i = 0
        while i < len(keys) and keys[i][0] < relative:
            i += 1
        if i == 0:
            v = keys[0][1]
        elif i == len(keys):
            v = keys[-1][1]
        else:
            (t0, v0), (t1, v1) = keys[i - 1], keys[i]
            v = (v1 - v0) / (t1 - t0) * (relative - t0) + v0
    return f32(min(max(v, p['min']), p['max']))


def read_timings(path):
    phrases = []
    for text in open(path):
        fields = text.split(' ', 3)
        if len(fields) < 4 or not fields[2].startswith('words='):
            continue
        start, end = float(fields[0]), float(fields[1])
        ends = [float(e) for e in fields[2][6:].split(',')]
        phrases.append({'start': start, 'end': end, 'starts': [start] + ends[:-1], 'ends': ends,
                        'words': fields[3].rstrip('\n').split()})
    return phrases


def karaoke_shows(parts):
    """Every drawWindowsFont call in the karaoke band: (part, text, x, karaoke parameter)."""
    shows = []
    for part in parts:
        for scene, function, args in part['calls']:
            if function != 'drawWindowsFont' or not -0.5 <= args['y']['constant'] <= 0:
                continue
            shows.append((part, args['text']['text'], args['x']['constant'], args['karaoke']))
    return shows


def frames_of(part, fps):
    first = math.ceil(part['start'] * fps) - 1
    last = math.floor((part['start'] + part['duration']) * fps) + 1
    for k in range(max(first, 0), last + 1):
        t = f32(k / fps)
        if part['start'] <= t < f32(part['start'] + part['duration']):
            yield k, t, f32(f32(t - part['start']) / part['duration'])


def measure(build, fps, verbose):
    parts = read_project(os.path.join(build, 'pak', 'Moonshale.vxp'))
    phrases = read_timings(os.path.join(build, 'pak', 'test.sim.timings'))
    shows = karaoke_shows(parts)
    failures = []
    delays, leads = [], []
    for phrase in phrases:
        lyric = ' '.join(phrase['words'])
        window = (phrase['start'] - 10, phrase['end'] + 10)
        mine = [s for s in shows if s[1] and s[1] in lyric and window[0] < s[0]['start'] < window[1]]
        # The pieces the phrase was split into, in order: each its run of words.
        pieces, word = [], 0
        while word < len(phrase['words']):
            texts = {s[1] for s in mine if lyric.startswith(s[1], len(' '.join(phrase['words'][:word])) + (word > 0))}
            longest = max((t for t in texts if len(t.split()) <= len(phrase['words']) - word and
                           t.split() == phrase['words'][word:word + len(t.split())]), key=len, default=None)
            if longest is None:
                failures.append('"%s": no line shows the words from "%s" on' % (lyric, phrase['words'][word]))
                break
            pieces.append((word, longest))
            word += len(longest.split())
        first_shown = []
        for first_word, text in pieces:
            count = len(text.split())
            sung_from = phrase['starts'][first_word]
            sung_to = phrase['ends'][first_word + count - 1]
            frames = {}
            edge_at = {}
            for part, t_text, x, karaoke in mine:
                if t_text != text:
                    continue
                for k, t, relative in frames_of(part, fps):
                    frames[k] = t
                    kv = value(karaoke, relative)
                    if kv >= 0:
                        edge_at[k] = (t, 2 * kv - 1 - x)
            if not frames:
                continue
            shown = min(frames.values())
            first_shown.append(shown)
            leads.append(sung_from - shown)
            if sung_from - shown < LEAST_LEAD:
                failures.append('"%s" shows %.3f s before it is sung (at %.3f)' % (text, sung_from - shown, sung_from))
            needed = range(min(frames), math.ceil(sung_to * fps))
            missing = [k for k in needed if k not in frames]
            if missing:
                failures.append('"%s" is missing from %.3f s, before it has been sung (to %.3f)' %
                                (text, missing[0] / fps, sung_to))
            # Each word's first letter: when the highlight first touches it and when it lights it.
            words = text.split()
            for w in range(count):
                left = width(text, len(' '.join(words[:w])) + (w > 0))
                start = phrase['starts'][first_word + w]
                edges = sorted(edge_at.values())
                lit = next((t for t, e in edges if e > left + LIT_PIXELS * PIXEL), None)
                touched = next((t for t, e in edges if e > left + TOUCH_PIXELS * PIXEL), None)
                if lit is None:
                    failures.append('"%s" in "%s": never lit' % (words[w], text))
                    continue
                delays.append((lit - start, words[w], start))
                if lit - start > TOLERANCE:
                    failures.append('"%s" at %.3f: lit %.0f ms late' % (words[w], start, 1000 * (lit - start)))
                if touched is not None and start - touched > TOLERANCE:
                    failures.append('"%s" at %.3f: touched %.0f ms early' % (words[w], start, 1000 * (start - touched)))
        if any(b < a for a, b in zip(first_shown, first_shown[1:])):
            failures.append('"%s": a later piece shows before an earlier one' % lyric)
    late = [d for d in delays if d[0] > TOLERANCE]
    print('karaoke at %g frames a second: %d phrases, %d lines, %d sung words' %
          (fps, len(phrases), len(leads), len(delays)))
    if delays:
        values = sorted(d[0] for d in delays)
        print('  first letter lit after the word starts: median %+.1f ms, min %+.1f ms, max %+.1f ms; '
              '%d words more than 50 ms late' % (1000 * statistics.median(values), 1000 * values[0],
                                                 1000 * values[-1], len(late)))
    if leads:
        print('  lines show before they are sung: shortest %.2f s, median %.2f s; %d under %.0f s' %
              (min(leads), statistics.median(leads), sum(l < LEAST_LEAD for l in leads), LEAST_LEAD))
    if verbose:
        for d, word, start in sorted(delays, key=lambda d: d[2]):
            print('    %8.3f %+6.1f ms %s' % (start, 1000 * d, word))
    for f in failures:
        print('FAIL ' + f)
    return not failures


def main(argv):
    build, fps, verbose = 'build', 60.0, False
    args = iter(argv)
    for a in args:
        if a == '--fps':
            fps = float(next(args))
        elif a == '--verbose':
            verbose = True
        elif a in ('-h', '--help'):
            print(__doc__)
            return 0
        else:
            build = a
    return 0 if measure(build, fps, verbose) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
