#!/usr/bin/env python3
"""Writes the 3D part of the timeline from the song's map and the tables below.

The build runs it and the timeline (data/Moonshale.vxp.txt) includes what it writes: the camera
cuts, the robot's dance, the limbs stretched between its joints, the mouth keyed to the sung
phrases, the flash on the beat, the wind in the hair and the tumbling objects. The mouth follows
the phrase timings the song compiler writes (test.sim.timings in a build's pak/ folder), so that
it opens on each sung word. The timeline is read to count its own parts with these: a moment
needing more than the engine can run beside the karaoke lines is refused.

    python3 scripts/make_scene_block.py build/pak/test.sim.timings data/Moonshale.vxp.txt build/pak/Moonshale.scene.txt
"""
import re
import sys

BAR = 1.696  # 32 ticks of 53 ms
BEAT = BAR / 4
SCENE = '    scene "kuppel"\n'
MAX_PARTS = 13  # the engine's 16 at once, less three for the karaoke lines

# Camera cuts on bar lines: (first bar, camera), each holding until the next; 99 is the end.
# 1 wide sweep, 2 close on the face, 3 low street, 4 overhead, 5 side, 6 slow orbit.
# The timeline's street panel (parts at bars 45, 55, 75 and 93, priority -100) lies under the
# wide shots and verse 2's overhead shot only: a cut that moves those shots moves them too.
CUTS = [(2, 4), (5, 6),                                              # intro
        (9, 1), (11, 2), (13, 3), (15, 2), (17, 5), (19, 2), (21, 3), (23, 2),  # verse 1
        (25, 2), (27, 1), (29, 4), (31, 2),                          # chorus 1
        (33, 2), (35, 3),                                            # interlude
        (37, 5), (39, 2), (41, 3), (43, 2), (45, 4), (47, 2), (49, 6), (51, 2),  # verse 2
        (53, 2), (55, 1), (57, 5), (59, 2),                          # chorus 2
        (61, 6), (65, 2),                                            # bridge, half time
        (69, 2), (71, 6),                                            # break
        (73, 2), (75, 1), (77, 2), (79, 5), (81, 2), (83, 6),        # last chorus
        (85, 3), (89, 6), (91, 5), (93, 1),                          # outro
        (96, 6), (99, 0)]                                            # final chord

# The dance: (first bar, bars, sequence). Four-bar sequences start and end on the same key, so
# parts of one sequence follow each other without a jump; a change of sequence falls on a camera
# cut. The bridge plays the step-touch at half time; the robot bursts apart at the break and
# snaps together into the last chorus's clap.
DANCE = [(5, 4, 'test')] + [(b, 4, 'test') for b in (9, 13, 17, 21)] + [(25, 4, 'wave'), (29, 4, 'wave')] + \
        [(33, 4, 'headbang')] + [(b, 4, 'test') for b in (37, 41, 45, 49)] + [(53, 4, 'clap'), (57, 4, 'wave')] + \
        [(61, 8, 'test'), (69, 4, 'explode')] + [(73, 4, 'clap'), (77, 4, 'headbang'), (81, 4, 'wave')] + \
        [(85, 4, 'test'), (89, 4, 'headbang'), (93, 4, 'test')]
TADA_BARS = (32, 60, 84, 96)  # the ta-da at the end of each chorus and on the final chord
CHORUSES = [(25, 8), (53, 8), (73, 12)]
FLASH_SECTIONS = [(9, 24), (37, 24), (73, 12)]  # verses and choruses
LIMBS = [('MDBody', 'DummyHals', 'DummyBody'),
         ('MDBeinLinks', 'DummyHuefteLinks', 'DummyKnieLinks'),
         ('MDBeinRechts', 'DummyHuefteRechts', 'DummyKnieRechts'),
         ('MDUnterschenkelLinks', 'DummyKnieLinks', 'DummyFussLinks'),
         ('MDUnterschenkelRechts', 'DummyKnieRechts', 'DummyFussRechts'),
         ('MDArmLinks', 'DummySchulterLinks', 'DummyEllbogenLinks'),
         ('MDArmRechts', 'DummySchulterRechts', 'DummyEllbogenRechts'),
         ('MDUnterarmLinks', 'DummyEllbogenLinks', 'DummyHandLinks'),
         ('MDUnterarmRechts', 'DummyEllbogenRechts', 'DummyHandRechts')]
MOUTH_SHUT = (0.25, 0.04, 0.03)
MOUTH_OPEN = (1.0, 0.45, 0.2)
MOUTH_DROP = 9  # how far the lip drops when the mouth is wide open
# "move" replaces the placement the mesh file gives a mesh under its parent, so the lip is moved
# to that placement (test.vx4: at 0 362 -56 under the head at 0 338 0) plus the drop.
LIP = (0, 24, -56)


def keys(points):
    return 'linear ' + ' '.join(f'{r:.5f}->{v:.3g}' for r, v in points)


def script(environment, command, params):
    out = '  Scene3DStudio.executeScript\n' + SCENE + f'    environment "{environment}"\n    command "{command}"\n'
    for i in range(5):
        out += f'    "parameter {i + 1}" {params[i] if i < len(params) else 0}\n'
    return out


def flash(bars):
    # Every beat strikes, harder on 1 and 3, and dies within half a beat.
    points = []
    for beat in range(4 * bars):
        r = beat / (4 * bars)
        points += [(r, 3 if beat % 2 == 0 else 1.8), (r + 0.45 / (4 * bars), 0.1), (r + 0.95 / (4 * bars), 0.1)]
    return script('light flash', 'lum', [keys(points) + ' range 0 4'])


def flashing(bar):
    return any(first <= bar < first + bars for first, bars in FLASH_SECTIONS)


def cameras():
    out = ''
    for (bar, cam), (end, _) in zip(CUTS, CUTS[1:]):
        out += f'part at {bar}:1 for {end - bar} bars priority -94\n'
        out += flash(end - bar) if flashing(bar) else script('light flash', 'lum', [0.4])
        out += '  Scene3DStudio.animate\n' + SCENE
        out += f'    whichCamera {cam}\n    opacity 1\n'
        out += ''.join(f'    {n} 0\n' for n in ('positionX', 'positionY', 'positionZ', 'targetX', 'targetY', 'targetZ'))
    return out


def sequence(seq, anim):
    return ('  Scene3DStudio.animateSequence\n' + SCENE + f'    timefile "data\\{seq}.vt4"\n    animfile "data\\{anim}.va4"\n'
            '    blend linear 0->0 1->1 range 0 1\n')


def global_keys(anim, first, second, blend):
    return ('  Scene3DStudio.animateGlobal\n' + SCENE + f'    "animation file" "data\\{anim}.va4"\n'
            f'    "first key" {first}\n    "second key" {second}\n    blend {blend}\n')


def dance():
    out = ''
    for bar, bars, seq in DANCE:
        out += f'part at {bar}:1 for {bars} bars priority -97\n' + sequence(seq, 'test') + sequence(seq, 'test_arm')
    for bar in TADA_BARS:
        out += f'part at {bar}:1 for 2 beats priority -96\n' + sequence('tada', 'test') + sequence('tada', 'test_arm')
        hold = '3 bars' if bar == 96 else '2 beats'
        blend = 'linear 0->0 0.08->1 0.16->0 range 0 1' if bar == 96 else 'linear 0->0 0.5->1 1->0 range 0 1'
        out += f'part at {bar}:3 for {hold} priority -96\n'
        out += global_keys('test', 8, 11, blend) + global_keys('test_arm', 8, 11, blend)
    return out


def limbs():
    out = ''
    for name, a, b in LIMBS:
        out += '  Scene3DStudio.orientate\n' + SCENE + f'    name "{name}"\n    parent1 "{a}"\n    parent2 "{b}"\n'
    return out


def read_phrases(path):
    phrases = []
    with open(path) as f:
        for line in f:
            fields = line.split(maxsplit=3)
            if len(fields) < 3 or not fields[2].startswith('words='):
                continue
            ends = [float(w) for w in fields[2][6:].split(',') if w]
            phrases.append((float(fields[0]), float(fields[1]), ends))
    return phrases


def move_lip(y):
    return '  Scene3DStudio.move\n' + SCENE + f'    name "MDmund"\n    x {LIP[0]}\n    y {y}\n    z {LIP[2]}\n'


def mouth(phrases):
    # Each word opens the mouth at its start (the lip drops and glows), holds it and shuts it
    # briefly before the next.
    out = ''
    for start, end, ends in phrases:
        t0, length = start - 0.1, end - start + 0.3
        rel = lambda t: min(1.0, max(0.0, (t - t0) / length))
        level = [(0, 0.0)]
        begin = start
        for e in ends:
            word = max(0.06, e - begin)
            level += [(rel(begin), 0.0), (rel(begin + min(0.06, word / 3)), 1.0), (rel(e - word / 4), 0.7), (rel(e), 0.1)]
            begin = e
        level.append((1, 0.0))
        level = [p for i, p in enumerate(level) if i == 0 or p[0] > level[i - 1][0]]
        colour = [keys([(r, s + (o - s) * v) for r, v in level]) + ' range 0 1' for s, o in zip(MOUTH_SHUT, MOUTH_OPEN)]
        jaw = keys([(r, LIP[1] - MOUTH_DROP * v) for r, v in level]) + f' range {LIP[1] - MOUTH_DROP} {LIP[1]}'
        out += f'part at {t0:.3f} for {length:.3f} priority -95\n' + script('mesh mdmund', 'diffuse', colour + [1])
        out += move_lip(jaw)
    return out


def objects():
    # The tumbling objects are emitted only in the choruses; those in the air fly on.
    return script('particle objects', 'generate', [show_keys(CHORUSES, 0, 0.8) + ' range 0 2'])


def show_keys(sections, off, on):
    # Keys over one part from bar 2 to the end: `off` outside the sections, `on` inside them (or
    # a ramp from `off` to `on` when `on` is a pair), stepping on their bar lines.
    length = 97 * BAR
    points = [(0, off)]
    for bar, bars in sections:
        a, b = (bar - 2) * BAR / length, (bar - 2 + bars) * BAR / length
        first, last = on if isinstance(on, tuple) else (on, on)
        points += [(a, off), (a + 0.001, first), (b - 0.001, last), (b, off)]
    points.append((1, off))
    return keys(points)


def zoom():
    # The close camera slowly zooms in through each chorus and is back at its width after it,
    # never so far that the robot's head leaves the frame.
    return script('viewer camera02', 'fov', [show_keys(CHORUSES, 75, (75, 60)) + ' range 10 120'])


def dome():
    # The dome clears up through verse 1 and stays clear.
    a, b = 7 / 97, 23 / 97  # bars 9 and 25 in the part from bar 2
    return script('mesh kuppel', 'opacity', [keys([(0, 0.25), (a, 0.25), (a + 0.001, 0.1), (b, 0.35), (1, 0.35)]) + ' range 0 1'])


def all_through():
    # One part from bar 2 to the end: the mouth held shut (the phrases open it later in the same
    # frame), the limbs stretched between the posed joints, and the settings that change slowly.
    shut = script('mesh mdmund', 'diffuse', list(MOUTH_SHUT) + [1]) + move_lip(LIP[1])
    return 'part at 2:1 for 97 bars priority -95\n' + shut + limbs() + dome() + objects() + zoom() + wind()


def wind():
    # Two gusts a bar over the whole show, in the hair and in the loudspeaker's fur ball.
    cycles = 97 * 2
    return (script('mesh mdhair', 'wind', [f'sine {cycles} 25 5 0 range -60 60', 0, f'sine {cycles} 10 8 90 range -60 60']) +
            script('mesh pelzball', 'wind', [f'sine {cycles} 0.3 0.1 0 range -1 1', -0.2, f'sine {cycles} 0.2 0 90 range -1 1']))


HOST = '''# === 3D scene "kuppel" (written by scripts/make_scene_block.py: edit the script, not this block) ===
# The dome over the street in 3D from the intro to the final chord, drawn through "animate" under
# the 2D layer (priority -94: over the flat backdrops, under the lamp glows, the warm pulse and
# the karaoke lines). The camera cuts on bar lines, every two bars where the voice sings. The
# joints are posed first (-97, -96), the limbs stretched and the scripts run at -95, then the
# scene is drawn (-94). The engine runs at most 16 parts at once, the earliest started first, so
# what runs all through shares one part, the flash rides in the camera parts, and the script
# refuses a timeline that would need more (three are left for the karaoke lines).
'''


def seconds(time):
    if ':' not in time:
        return float(time.rstrip('s'))
    bar, beat = time.split(':')
    return (int(bar) - 1) * BAR + (float(beat) - 1) * BEAT


def span(length):
    number, *unit = length.split()
    return float(number) * (BAR if unit and unit[0].startswith('bar') else BEAT if unit else 1)


def most_active(text):
    # The most parts active at once (the karaoke lines not counted), and when.
    parts = []
    for line in text.splitlines():
        m = re.match(r'part (?:at )?(\S+) for (\S+(?: bars?| beats?)?)(?: |$)', line)
        if m:
            parts.append((seconds(m.group(1)), span(m.group(2))))
    return max((sum(1 for s, d in parts if s <= t < s + d), t) for t in (s for s, _ in parts))


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ('-h', '--help'):
        print(__doc__)
        return
    if len(sys.argv) != 4:
        print('usage: make_scene_block.py TIMINGS TIMELINE OUTPUT (a song\'s phrase timings, the timeline that '
              'includes the block, the block to write)', file=sys.stderr)
        sys.exit(2)
    timings, timeline, output = sys.argv[1:]
    block = HOST + cameras() + dance() + all_through() + mouth(read_phrases(timings))
    block += '# === end of the 3D scene block ' + '=' * 63 + '\n'
    with open(timeline) as f:
        busiest, when = most_active(f.read() + block)
    if busiest > MAX_PARTS:
        sys.exit(f'{timeline}: {busiest} parts at once at {when:.2f} s, more than {MAX_PARTS}')
    with open(output, 'w') as f:
        f.write(block)


if __name__ == '__main__':
    main()
