#!/usr/bin/python3
"""Press-to-text times of IBus engines, as an application's input context sees them:
from sending a key press to the first text the engine sends back for it (a preedit
or a commit). Prints p50 and p99 per engine and, for the engine against the empty
reference measured in the same run, the ratio and the difference of the p99s.

    ibus_roundtrip.py ROUNDS ENGINE REFERENCE
"""
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

# SingleTap: "hello world " on the pad (4 9 5 5 6, 0, 3 6 1 5 9, 0), keysyms of the
# pad's digits; every key brings a preedit or a commit back.
KEYS = [0xffb0 + int(d) for d in "4955603615 90".replace(" ", "")]
KEYCODES = {0: 82, 1: 79, 2: 80, 3: 81, 4: 75, 5: 76, 6: 77, 7: 71, 8: 72, 9: 73}


def measure(bus, engine, rounds):
    context = bus.create_input_context("numquill-bench")
    context.set_capabilities(IBus.Capabilite.PREEDIT_TEXT | IBus.Capabilite.FOCUS)
    arrived = []
    context.connect("commit-text", lambda *_: arrived.append(time.perf_counter()))
    context.connect("update-preedit-text", lambda *_: arrived.append(time.perf_counter()))
    context.focus_in()
    context.set_engine(engine)
    main = GLib.MainContext.default()

    def settle(seconds):
        done = []
        GLib.timeout_add(int(seconds * 1000), lambda: done.append(True) and False)
        while not done:
            main.iteration(True)

    settle(1.0)  # the engine starts, loads its dictionary
    times = []
    for _ in range(rounds):
        for keysym in KEYS:
            code = KEYCODES[keysym - 0xffb0]
            arrived.clear()
            start = time.perf_counter()
            context.process_key_event(keysym, code, IBus.ModifierType.MOD2_MASK)
            late = []
            timer = GLib.timeout_add(2000, lambda: late.append(True) and False)
            while not arrived and not late:
                main.iteration(True)  # sleeps until the text (or the timeout) comes
            GLib.source_remove(timer) if not late else None
            if not arrived:
                sys.exit(f"{engine} sent no text back for a key (is it installed?)")
            times.append((arrived[0] - start) * 1000)
            context.process_key_event(keysym, code,
                                      IBus.ModifierType.MOD2_MASK | IBus.ModifierType.RELEASE_MASK)
            settle(0.002)
    context.focus_out()
    context.destroy()
    return sorted(times)


def percentile(values, p):
    return values[min(len(values) - 1, int(len(values) * p / 100))]


def main():
    rounds, engine, reference = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    bus = IBus.Bus()
    if not bus.is_connected():
        sys.exit("ibus-daemon is not running")
    results = {}
    # The reference before and after, so that a drift of the machine shows.
    for name in (reference, engine):
        results[name] = measure(bus, name, rounds)
    print(f"IBus press-to-text, {len(results[engine])} key presses each (SingleTap: "
          f"\"hello world \" over and over)")
    print(f"{'engine':<24}{'p50 ms':>10}{'p99 ms':>10}")
    for name, times in results.items():
        print(f"{name:<24}{percentile(times, 50):>10.3f}{percentile(times, 99):>10.3f}")
    ours, ref = percentile(results[engine], 99), percentile(results[reference], 99)
    print(f"p99 {engine} / {reference}: {ours / ref:.2f}x, {ours - ref:+.3f} ms "
          f"(aim: at most 2 ms over it)")


main()
