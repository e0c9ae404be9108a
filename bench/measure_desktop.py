#!/usr/bin/env python3
"""Drives the desktop game in an X display and prints its whole-process figures.

Run by bench/measure.sh inside Xvfb; needs xdotool. Usage:
    measure_desktop.py GAME [--size WxH] [--seconds S] [--without-report]
Prints one "name value unit" line per figure. The game is steered the way a player
steers it: clicks at the places its --ui-report file names, swaps found on the board
it reports. With --without-report the game's input is recorded too, and the recording
is then replayed without --ui-report: the CPU figures of that second run, measured
over the same seconds of its life, leave out what writing the report costs.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def find_window(name, tries=20):
    """The window's id; xdotool fails now and then while an earlier window is going away."""
    for _ in range(tries - 1):
        try:
            return subprocess.check_output(["xdotool", "search", "--sync", "--name", name], text=True,
                                           stderr=subprocess.DEVNULL).split()[0]
        except subprocess.CalledProcessError:
            time.sleep(0.2)
    return subprocess.check_output(["xdotool", "search", "--sync", "--name", name], text=True).split()[0]


class Game:
    def __init__(self, binary, size, work, record=None, replay=None):
        self.work = work
        self.report = os.path.join(work, "ui.jsonl")
        self.log = os.path.join(work, "game.log")
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"), TIDEWELL_STATS="1")
        args = [binary, "--data-dir", os.path.join(work, "data"), "--seed", "1", "--size", size]
        args += ["--replay", replay] if replay else ["--ui-report", self.report]
        if record:
            args += ["--record", record]
        self.started = time.monotonic()
        self.windows = []  # (name, seconds since the start, length) of the named CPU windows
        self.first_frame = None
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()
        self.window = find_window("Tidewell Pop")

    def _read(self):
        with open(self.log, "w") as out:
            for line in self.proc.stdout:
                if self.first_frame is None and "first frame shown" in line:
                    self.first_frame = time.monotonic()
                self.lines.append(line)
                out.write(line)
                out.flush()

    def state(self):
        try:
            with open(self.report) as f:
                return json.loads(f.read().strip().split("\n")[-1])
        except (OSError, ValueError, IndexError):
            return None

    def wait_scene(self, name, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            s = self.state()
            if s and s["scene"] == name:
                return s
            time.sleep(0.1)
        sys.exit(f"measure_desktop: the game never showed {name}; see {self.log}")

    def click(self, x, y):
        subprocess.check_call(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"])

    def click_button(self, name, pick=None):
        for _ in range(50):
            s = self.state()
            buttons = [b for b in (s or {}).get("buttons", []) if b["name"] == name]
            if buttons:
                b = pick(buttons) if pick else buttons[0]
                self.click(b["x"], b["y"])
                return
            time.sleep(0.1)
        sys.exit(f"measure_desktop: no button {name}; see {self.log}")

    def drag(self, a, b):
        w = self.window
        subprocess.check_call(["xdotool", "mousemove", "--window", w, str(a[0]), str(a[1]), "mousedown", "1",
                               "mousemove", "--window", w, str(b[0]), str(b[1]), "mouseup", "1"])

    def cpu_over(self, seconds, name=None):
        """CPU seconds the game used in the next `seconds` of wall time."""
        if name:
            self.windows.append((name, time.monotonic() - self.started, seconds))
        before = cpu_seconds(self.proc.pid)
        time.sleep(seconds)
        return cpu_seconds(self.proc.pid) - before

    def stop(self):
        peak = peak_rss_kib(self.proc.pid)
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        return peak


def find_swap(state):
    """A swap that makes a line of three, from the pieces the game reports."""
    pieces = state.get("pieces", [])
    if not pieces:
        return None
    xs = sorted({p["x"] for p in pieces})
    ys = sorted({p["y"] for p in pieces})
    step = min((b - a for a, b in zip(xs, xs[1:]) if b - a > 4), default=1)

    def index(values, v):
        return round((v - values[0]) / step)

    cells = {}
    for p in pieces:
        colour = p["sprite"].split("_")[1]
        cells[(index(xs, p["x"]), index(ys, p["y"]))] = (colour, (p["x"], p["y"]))

    def colour(c, board):
        return board[c][0] if c in board else None

    def lines_at(c, board):
        col = colour(c, board)
        for dx, dy in ((1, 0), (0, 1)):
            run = 1
            for sign in (1, -1):
                k = 1
                while colour((c[0] + sign * k * dx, c[1] + sign * k * dy), board) == col:
                    run += 1
                    k += 1
            if run >= 3:
                return True
        return False

    for (cx, cy) in list(cells):
        for other in ((cx + 1, cy), (cx, cy + 1)):
            if other not in cells:
                continue
            board = dict(cells)
            board[(cx, cy)], board[other] = cells[other], cells[(cx, cy)]
            if lines_at((cx, cy), board) or lines_at(other, board):
                return cells[(cx, cy)][1], cells[other][1]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--without-report", action="store_true",
                        help="measure the CPU figures again on a replay that writes no UI report")
    a = parser.parse_args()
    if not shutil.which("xdotool"):
        sys.exit("measure_desktop: xdotool is needed")
    work = tempfile.mkdtemp(prefix="tidewell-measure-")
    recording = os.path.join(work, "input.jsonl") if a.without_report else None
    game = Game(a.game, a.size, work, record=recording)
    frames = 60 * a.seconds

    game.wait_scene("WelcomeScreen")
    deadline = time.monotonic() + 10
    while game.first_frame is None and time.monotonic() < deadline:
        time.sleep(0.02)
    if game.first_frame is not None:
        print(f"startup_to_first_frame {1000 * (game.first_frame - game.started):.0f} ms")
    time.sleep(2)
    print(f"welcome_idle_cpu {100 * game.cpu_over(a.seconds, 'welcome_idle_cpu') / a.seconds:.2f} %")
    # The title and Play breathe for the first seconds (under 7 s); by now the screen rests.
    print(f"welcome_rest_cpu {100 * game.cpu_over(3, 'welcome_rest_cpu') / 3:.2f} %")

    game.click_button("PlayButton")
    game.wait_scene("LevelSelectionScreen")
    time.sleep(2)
    print(f"map_idle_cpu {100 * game.cpu_over(a.seconds, 'map_idle_cpu') / a.seconds:.2f} %")

    game.click_button("Image", pick=lambda bs: max(bs, key=lambda b: b["y"]))  # level 1, at the foot of the map
    time.sleep(1.5)
    game.click_button("PlayButton")
    game.wait_scene("LevelScreen")
    time.sleep(2)
    # The hint shows after four seconds without a move; the first window is before it.
    cpu = game.cpu_over(1.5, "board_idle_cpu_before_hint")
    print(f"board_idle_cpu_before_hint {100 * cpu / 1.5:.2f} %")
    time.sleep(2)
    cpu = game.cpu_over(a.seconds, "board_idle_cpu_with_hint")
    print(f"board_idle_cpu_with_hint {100 * cpu / a.seconds:.2f} %")
    print(f"board_idle_cpu_per_frame {1000 * cpu / frames:.3f} ms")

    moves, cpu, start = 0, 0.0, time.monotonic()
    while time.monotonic() - start < a.seconds:
        swap = find_swap(game.state() or {})
        before = cpu_seconds(game.proc.pid)
        if swap:
            game.drag(*swap)
            moves += 1
        time.sleep(1.2)
        cpu += cpu_seconds(game.proc.pid) - before
    span = time.monotonic() - start
    game.windows.append(("cascade_cpu", start - game.started, span))
    print(f"cascade_moves {moves} moves")
    print(f"cascade_cpu {100 * cpu / span:.2f} %")
    print(f"cascade_cpu_per_frame {1000 * cpu / (60 * span):.3f} ms")

    peak = game.stop()
    print(f"peak_rss {peak / 1024:.1f} MB")
    for line in game.lines:
        if line.startswith("stats:") or "stats:" in line:
            print("# " + line.strip())
    if recording:
        replay_without_report(a, work, recording, game.windows)
    shutil.rmtree(work, ignore_errors=True)


def replay_without_report(a, work, recording, windows):
    """The same session again from its recording, with no --ui-report file written."""
    again = os.path.join(work, "again")
    os.makedirs(again)
    game = Game(a.game, a.size, again, replay=recording)
    for name, offset, seconds in windows:
        time.sleep(max(0.0, game.started + offset - time.monotonic()))
        cpu = game.cpu_over(seconds)
        print(f"{name}_without_report {100 * cpu / seconds:.2f} %")
        if name == "board_idle_cpu_with_hint":
            print(f"board_idle_cpu_per_frame_without_report {1000 * cpu / (60 * seconds):.3f} ms")
    game.stop()


if __name__ == "__main__":
    main()
