#!/usr/bin/env python3
"""The floor and the start-up on one core, for bench/measure.sh (run inside Xvfb).

    measure_floor.py BUILD_DIR [--cpu N] [--runs R]
Prints "name value unit" lines: the CPU of tidewell-floor blocking in SDL_WaitEvent and
waking at 60 Hz (sound device open, 10 s after a 2 s settle), and the game's time from
launch to its first drawn frame, on all cores and pinned to one with taskset, in turn.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def floor_cpu(binary, mode, seconds=10):
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    proc = subprocess.Popen([binary, mode, str(seconds + 4)], env=env, stdout=subprocess.DEVNULL)
    time.sleep(2)
    start = cpu_seconds(proc.pid)
    time.sleep(seconds)
    used = cpu_seconds(proc.pid) - start
    proc.kill()
    proc.wait()
    return 100 * used / seconds


def first_frame_ms(game, pin):
    work = tempfile.mkdtemp()
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    args = (["taskset", "-c", pin] if pin else []) + [game, "--data-dir", work, "--seed", "1"]
    started = time.monotonic()
    proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    shown = None
    for line in proc.stdout:
        if "first frame shown" in line:
            shown = (time.monotonic() - started) * 1000
            break
    proc.kill()
    proc.wait()
    shutil.rmtree(work, ignore_errors=True)
    return shown


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--cpu", default="2")
    parser.add_argument("--runs", type=int, default=3)
    a = parser.parse_args()
    floor = os.path.join(a.build, "tidewell-floor")
    for mode in ("block", "60hz"):
        print(f"floor_{mode}_cpu {floor_cpu(floor, mode):.2f} %", flush=True)
    game = os.path.join(a.build, "app", "tidewell")
    many, one = [], []
    for _ in range(a.runs):  # alternating, so both see the same minutes of the machine
        many.append(first_frame_ms(game, None))
        one.append(first_frame_ms(game, a.cpu))
    print("startup_first_frame_many_cores " + " ".join(f"{m:.0f}" for m in many) + " ms")
    print("startup_first_frame_one_core " + " ".join(f"{m:.0f}" for m in one) + " ms")
    print(f"startup_one_core_ratio {sorted(one)[len(one) // 2] / sorted(many)[len(many) // 2]:.2f} (medians)")


if __name__ == "__main__":
    main()
