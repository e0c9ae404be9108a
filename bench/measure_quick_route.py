#!/usr/bin/env python3
"""Peak memory of a quick player's route: the welcome screen for W s, the map for M s,
then level 1 left idle for 8 s. Prints VmHWM and the sampled VmRSS peak of each screen,
in MiB. Usage: measure_quick_route.py GAME W M (SIZE=540x960 by default; needs DISPLAY)."""
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_desktop as md  # noqa: E402


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return None


def main():
    game_bin, welcome, on_map = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    work = tempfile.mkdtemp(prefix="tidewell-route-")
    game = md.Game(game_bin, os.environ.get("SIZE", "540x960"), work)
    pid = game.proc.pid
    phase, peaks = ["start"], {}

    def watch():
        while game.proc.poll() is None:
            try:
                rss = status_kib(pid, "VmRSS:")
            except OSError:
                return
            if rss is None:
                return
            peaks[phase[0]] = max(peaks.get(phase[0], 0), rss)
            time.sleep(0.02)

    threading.Thread(target=watch, daemon=True).start()
    game.wait_scene("WelcomeScreen")
    phase[0] = "welcome"
    time.sleep(welcome)
    game.click_button("PlayButton")
    game.wait_scene("LevelSelectionScreen")
    phase[0] = "map"
    time.sleep(on_map)
    game.click_button("Image", pick=lambda bs: max(bs, key=lambda b: b["y"]))  # level 1
    phase[0] = "popup"
    time.sleep(1.5)
    game.click_button("PlayButton")
    game.wait_scene("LevelScreen")
    phase[0] = "level"
    time.sleep(8)
    hwm = status_kib(pid, "VmHWM:")
    game.stop()
    print(f"welcome {welcome} s, map {on_map} s: peak {hwm / 1024:.1f} MiB;",
          ", ".join(f"{k} {v / 1024:.1f}" for k, v in peaks.items()))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
