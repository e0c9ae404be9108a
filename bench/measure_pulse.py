#!/usr/bin/env python3
"""The board's hint pulse against the blocking floor, exactly, in the same minutes.

    measure_pulse.py BUILD_DIR [--rounds R] [--lead S] [--seconds T] [--size WxH]
Needs DISPLAY (Xvfb) and perf. Each round reads, with `perf stat --per-thread -e
task-clock`, T s of `tidewell-floor block` 3 s after it starts, then T s of the game's
level 1 from S s after its level screen appears (the hint starts 5 s after it, so the
default 6.5 starts 1.5 s into the pulse, past its one-off warm-up). Prints each thread's
ms of CPU per second and the budget, the floor's total + 3 ms/s (0.3 % of a core).
/proc's clock ticks are too coarse for these few milliseconds, hence perf.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_desktop as md  # noqa: E402

BUDGET_MS_PER_S = 3.0


def thread_ms(pid, seconds):
    """ms of CPU per thread name (the pid suffix dropped) over `seconds`."""
    out = subprocess.run(["perf", "stat", "--per-thread", "-e", "task-clock", "-p", str(pid), "--", "sleep",
                          str(seconds)], capture_output=True, text=True).stderr
    threads = {}
    for line in out.splitlines():
        m = re.match(r"\s*(\S+?)-\d+\s+([\d.,]+)\s+msec task-clock", line)
        if m:
            name = m.group(1)
            threads[name] = threads.get(name, 0.0) + float(m.group(2).replace(",", ""))
    return threads


def floor_round(build, seconds):
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    proc = subprocess.Popen([os.path.join(build, "tidewell-floor"), "block", str(seconds + 4)], env=env,
                            stdout=subprocess.DEVNULL)
    time.sleep(3)
    threads = thread_ms(proc.pid, seconds)
    proc.kill()
    proc.wait()
    return threads


def pulse_round(build, size, lead, seconds):
    work = tempfile.mkdtemp(prefix="tidewell-pulse-")
    game = md.Game(os.path.join(build, "app", "tidewell"), size, work)
    try:
        game.wait_scene("WelcomeScreen")
        time.sleep(2)
        game.click_button("PlayButton")
        game.wait_scene("LevelSelectionScreen")
        time.sleep(2)
        game.click_button("Image", pick=lambda bs: max(bs, key=lambda b: b["y"]))  # level 1
        time.sleep(1.5)
        game.click_button("PlayButton")
        game.wait_scene("LevelScreen")
        time.sleep(lead)
        return thread_ms(game.proc.pid, seconds)
    finally:
        game.stop()
        shutil.rmtree(work, ignore_errors=True)


def per_second(threads, seconds):
    return ", ".join(f"{name} {ms / seconds:.2f}" for name, ms in sorted(threads.items()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--lead", type=float, default=6.5)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--size", default="540x960")
    a = parser.parse_args()
    if not shutil.which("perf"):
        sys.exit("measure_pulse.py: perf is not installed (Debian package linux-perf)")
    met = 0
    for r in range(1, a.rounds + 1):
        floor = floor_round(a.build, a.seconds)
        pulse = pulse_round(a.build, a.size, a.lead, a.seconds)
        floor_total = sum(floor.values()) / a.seconds
        pulse_total = sum(pulse.values()) / a.seconds
        budget = floor_total + BUDGET_MS_PER_S
        met += pulse_total <= budget
        print(f"round {r}: floor {floor_total:.2f} ms/s ({per_second(floor, a.seconds)}); "
              f"pulse {pulse_total:.2f} ms/s ({per_second(pulse, a.seconds)}); "
              f"budget {budget:.2f}: {'met' if pulse_total <= budget else 'not met'}", flush=True)
    print(f"met in {met} of {a.rounds} rounds")


if __name__ == "__main__":
    main()
