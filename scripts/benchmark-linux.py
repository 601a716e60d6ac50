#!/usr/bin/env python3
"""Measures the program against a bare frameless Qt window of the same size,
side by side in one X session (Xvfb with icewm):

  - start to the line mapped at its final geometry (median of --runs),
  - peak resident memory once the pop-up menu has been drawn,
  - CPU time used over --seconds at the default period (3600 s) and at 24 s.

    scripts/benchmark-linux.py [BUILD_DIR]      (default: build)

Needs Morvane and bare_window built, and Xvfb, icewm, xdotool, x11-utils."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timedelta

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import XSession, missing_tools, poll, write_settings  # noqa: E402

TOP, THICKNESS = 100, 4
TICKS = os.sysconf("SC_CLK_TCK")


def settings(start, period, top=TOP):
    return dict(Start=start.strftime("%Y/%m/%d %H:%M:%S"), Timer=period, HorizontalTrue=1,
                VectorTrue=1, DialogMessageTrue=0, DialogMessage="時間がきました、お次は？",
                Width=1, Height=THICKNESS, Top=top, Left=100, EndlessTrue=1, EndlessCounter=0,
                ContinueTrue=1, Color=255, IconTrue=1)


class Subject:
    """One program to measure: how to start it and what its line looks like."""

    def __init__(self, name, command, cwd, title):
        self.name, self.command, self.cwd, self.title = name, command, cwd, title

    def start(self, x):
        return subprocess.Popen(self.command, cwd=self.cwd, env=x.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def mapped_geometries(x, title):
    """Geometries of the mapped windows with this title, from one query."""
    out = x.run("xwininfo", "-root", "-tree")
    # "title": ("class" "class")  WxH+x+y  +X+Y, the last pair on the screen
    pattern = re.compile(r'"' + re.escape(title) +
                         r'": \(.*?\)\s+(\d+)x(\d+)\S*\s+\+(-?\d+)\+(-?\d+)')
    return [(int(m[3]), int(m[4]), int(m[1]), int(m[2])) for m in pattern.finditer(out)]


def time_to_line(x, subject, final):
    began = time.monotonic()
    proc = subject.start(x)
    try:
        poll(f"{subject.name} mapped", lambda: final in mapped_geometries(x, subject.title),
             timeout=20, interval=0.002)
        return (time.monotonic() - began) * 1000
    finally:
        proc.kill()
        proc.wait()


def window_of(x, proc, title):
    return poll("window", lambda: x.visible_windows(proc.pid, "^" + title + "$"))[0]


def peak_rss_after_menu(x, subject):
    proc = subject.start(x)
    try:
        line = window_of(x, proc, subject.title)
        before = x.visible_windows(proc.pid)
        left, top, _, height = x.geometry(line)
        x.run("xdotool", "mousemove", str(left + 20), str(top + height // 2), "click", "3")
        poll("the menu", lambda: [w for w in x.visible_windows(proc.pid) if w not in before])
        time.sleep(0.3)
        x.run("xdotool", "key", "Escape")
        time.sleep(0.2)
        with open(f"/proc/{proc.pid}/status") as f:
            return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)) / 1024
    finally:
        proc.kill()
        proc.wait()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--seconds", type=float, default=60)
    options = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing: " + " ".join(missing))
    program = os.path.abspath(os.path.join(options.build_dir, "Morvane"))
    bare = os.path.abspath(os.path.join(options.build_dir, "bare_window"))
    workdir = tempfile.mkdtemp(prefix="morvane-bench-")
    try:
        with XSession(workdir) as x:
            wa_left, _, wa_width, _ = x.work_area
            period = 86400
            start = datetime.now() - timedelta(seconds=period // 2)
            length = round(wa_width * 0.5)  # holds for 45 s at this period

            def copy(name, values, args=()):
                folder = os.path.join(workdir, name)
                os.makedirs(folder)
                shutil.copy2(program, folder)
                write_settings(os.path.join(folder, "Morvane.ini"), values)
                return Subject(name, [os.path.join(folder, "Morvane"), *args], folder, "Morvane")

            line = copy("line", settings(start, period))
            bare_line = Subject("bare", [bare, str(wa_left), str(TOP), str(length), str(THICKNESS)],
                                workdir, "bare_window")
            final = (wa_left, TOP, length, THICKNESS)

            print(f"Xvfb 1920x1080 with icewm, work area {x.work_area}, {os.cpu_count()} CPUs")
            startup = {s.name: [] for s in (line, bare_line)}
            for _ in range(options.runs):
                for subject in (line, bare_line):
                    startup[subject.name].append(time_to_line(x, subject, final))
            rss = {s.name: peak_rss_after_menu(x, s) for s in (line, bare_line)}

            # Apart, so that no line repaints for another one moving over it.
            default_period = copy("default", settings(datetime.now(), 3600, TOP + 50))
            short_period = copy("short", settings(datetime.now(), 3600, TOP + 100), args=("24",))
            procs = {s.name: s.start(x) for s in (default_period, short_period, bare_line)}
            for proc, s in zip(procs.values(), (default_period, short_period, bare_line)):
                window_of(x, proc, s.title)
            used = {name: cpu_seconds(p.pid) for name, p in procs.items()}
            time.sleep(options.seconds)
            used = {name: cpu_seconds(p.pid) - used[name] for name, p in procs.items()}
            for p in procs.values():
                p.kill()
                p.wait()

        median = {name: statistics.median(values) for name, values in startup.items()}
        print(f"\n{'':44}{'Morvane':>12}{'bare window':>14}")
        print(f"{'start to line at final geometry, median ms':44}"
              f"{median['line']:12.0f}{median['bare']:14.0f}")
        print(f"{'  (min-max over ' + str(options.runs) + ' runs)':44}"
              f"{min(startup['line']):6.0f}-{max(startup['line']):<5.0f}"
              f"{min(startup['bare']):8.0f}-{max(startup['bare']):<5.0f}")
        print(f"{'peak RSS after the menu, MB (VmHWM)':44}{rss['line']:12.1f}{rss['bare']:14.1f}")
        print(f"{f'CPU over {options.seconds:.0f} s, period 3600 s, s':44}"
              f"{used['default']:12.2f}{used['bare']:14.2f}")
        print(f"{f'CPU over {options.seconds:.0f} s, period 24 s, s':44}"
              f"{used['short']:12.2f}{'(same)':>14}")
        print(f"\ntick intervals: 3600 s over {wa_width} px = "
              f"{max(1, round(3600000 / wa_width / 5))} ms, 24 s = "
              f"{max(1, round(24000 / wa_width / 5))} ms")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
