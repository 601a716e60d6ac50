#!/usr/bin/env python3
"""Morvane.exe against its goals, beside a bare Win32 window of the same size
(bare_window_win32.exe) built the same way: the file's size and the DLLs it imports;
under Wine on Xvfb with icewm, each in a fresh folder of one new prefix, the
peak memory, the start to the placed line, and the CPU used by the program
and the wineserver at the default period and at a 24 s period, the bare
window shrunk at the same tick intervals. Each CPU figure is measured in
rounds, the program and the bare window one after the other; the verdict
goes by the median of the rounds' ratios, and every ratio is listed, so that
one round upset by the machine's load is told from a real miss. Exits with 1
when a goal is missed.

Usage: benchmark_windows.py --exe Morvane.exe --bare bare_window_win32.exe
       [--seconds S] [--runs N] [--cpu-rounds N]"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

from winesession import (SKIP, WindowsProgram, WinePrefix, XSession, make_workdir, missing_tools,
                         missing_wine_tools, poll)
from harness.measuring import cpu_seconds, tick_interval


SIZE_GOAL = 600 * 1024
RATIO_GOALS = {"start": 1.2, "rss": 1.2, "cpu": 1.2}
SHORT_PERIOD = 24
# What every Windows since 7 has; no runtime DLL of the compiler.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
               "shell32.dll", "ole32.dll", "advapi32.dll", "msvcrt.dll", "shlwapi.dll",
               "uxtheme.dll"}


def imports(exe):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                         text=True, check=True).stdout
    return re.findall(r"DLL Name: (\S+)", out)


def wineserver_pid(prefix):
    """The persistent wineserver of this prefix, which does part of each
    program's work (timers, messages)."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if not os.path.basename(f.read().split(b"\0")[0]).startswith(b"wineserver"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix.env['WINEPREFIX']}".encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    raise RuntimeError("no wineserver")


def cpu_share(prefix, pid, seconds):
    """Per cent of a core used by pid and the wineserver over seconds."""
    server = wineserver_pid(prefix)
    before = cpu_seconds(pid) + cpu_seconds(server)
    began = time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds(pid) + cpu_seconds(server) - before
    return used / (time.monotonic() - began) * 100


def line_settings(period):
    return dict(Start=time.strftime("%Y/%m/%d %H:%M:%S"), Timer=period, HorizontalTrue=1,
                VectorTrue=1, DialogMessageTrue=0, Width=1, Height=4, Top=100, Left=0,
                EndlessTrue=1, EndlessCounter=0, ContinueTrue=1, Color=255, IconTrue=1)


def program_cpu(prefix, exe, folder, period, seconds):
    program = WindowsProgram(prefix, exe, folder, settings=line_settings(period))
    try:
        program.line()
        return cpu_share(prefix, program.proc.pid, seconds)
    finally:
        program.stop()


def bare_cpu(prefix, bare, folder, extent, interval, period, seconds):
    os.makedirs(folder)
    path = os.path.join(folder, "bare_window.exe")
    shutil.copy2(bare, path)
    proc = subprocess.Popen(["wine", path, str(extent), "4", str(interval), str(period)],
                            cwd=folder, env=prefix.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        poll("the bare window", lambda: prefix.session.visible_windows(proc.pid, "^BareWindow$"),
             15)
        return cpu_share(prefix, proc.pid, seconds)
    finally:
        proc.kill()
        proc.wait()


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def measure_program(prefix, exe, folder):
    began = time.monotonic()
    program = WindowsProgram(prefix, exe, folder)
    try:
        line = program.line()
        # Mapped at 1, 1 before the first tick places it.
        geometry = program.line_geometry(lambda g: g[1] == 100 and g[2] > 10)
        started = time.monotonic() - began
        # The Japanese menu drawn once, as a person would see it.
        before = program.windows()
        prefix.session.focus(line)
        # The pointer leaves at once: resting on the line, it would make the
        # tooltip, whose common controls a loaded machine then counts or not.
        prefix.session.run("xdotool", "mousemove", str(geometry[0] + 10), str(geometry[1]),
                           "click", "3", "mousemove", "0",
                           str(prefix.session.work_area[3] - 1))
        menu = program.new_window(before)
        prefix.session.run("xdotool", "key", "Escape")
        program.gone(menu)
        peak = peak_rss_kib(program.proc.pid)
        program.exit_by_ctrl_x()
        return started, peak, geometry
    finally:
        program.stop()


def program_start(prefix, exe, folder):
    began = time.monotonic()
    program = WindowsProgram(prefix, exe, folder)
    try:
        program.line()
        program.line_geometry(lambda g: g[1] == 100 and g[2] > 10)
        return time.monotonic() - began
    finally:
        program.stop()


def bare_start(prefix, bare, folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "bare_window.exe")
    shutil.copy2(bare, path)
    began = time.monotonic()
    proc = subprocess.Popen(["wine", path, "960", "4"], cwd=folder, env=prefix.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        poll("the bare window", lambda: prefix.session.visible_windows(proc.pid, "^BareWindow$"),
             30)
        return time.monotonic() - began
    finally:
        proc.kill()
        proc.wait()


def measure_bare(prefix, bare, folder, width, height):
    os.makedirs(folder)
    path = os.path.join(folder, "bare_window.exe")
    shutil.copy2(bare, path)
    began = time.monotonic()
    proc = subprocess.Popen(["wine", path, str(width), str(height)], cwd=folder, env=prefix.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = poll("the bare window",
                      lambda: (prefix.session.visible_windows(proc.pid, "^BareWindow$") or
                               [None])[0], 15)
        started = time.monotonic() - began
        time.sleep(1)  # settled, as the program was after its menu
        peak = peak_rss_kib(proc.pid)
        prefix.session.key(window, "alt+F4")
        proc.wait(timeout=15)
        return started, peak
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def verdict(passed):
    return "PASS" if passed else "FAIL"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-rounds", type=int, default=3)
    args = parser.parse_args()
    rows = []  # figure, Morvane, bare window, goal, passed

    def ratio(figure, line, bare, goal, form):
        rows.append((figure, form(line), form(bare), f"<= {goal}x bare ({line / bare:.2f}x)",
                     line <= goal * bare))

    def cpu_ratio(period, interval, rounds):
        """rounds: (Morvane, bare) per round; the medians are shown."""
        ratios = sorted(line / bare for line, bare in rounds)
        median = statistics.median(ratios)
        goal = RATIO_GOALS["cpu"]
        listed = " ".join(f"{r:.2f}" for r in ratios)
        rows.append((f"CPU+wineserver, {period} s ({interval} ms ticks), % core",
                     f"{statistics.median(line for line, _ in rounds):.3f}",
                     f"{statistics.median(bare for _, bare in rounds):.3f}",
                     f"<= {goal}x bare, median ({listed}x)", median <= goal))

    size, bare_size = os.path.getsize(args.exe), os.path.getsize(args.bare)
    dlls = imports(args.exe)
    foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
    rows.append(("file size, bytes", str(size), str(bare_size), f"<= {SIZE_GOAL}",
                 size <= SIZE_GOAL))
    rows.append(("imports (below)", str(len(dlls)), "", "system DLLs only", not foreign))
    missing = missing_tools() + missing_wine_tools()
    if missing:
        print("missing " + ", ".join(missing))
        return SKIP
    workdir = make_workdir()
    try:
        with XSession(workdir) as session:
            extent = session.work_area[2]
            prefix = WinePrefix(session, workdir)
            try:
                # The first program of a new prefix waits for Wine's services.
                bare_start(prefix, args.bare, os.path.join(workdir, "warm-up"))
                starts = {"line": [], "bare": []}
                for run in range(args.runs):
                    starts["line"].append(program_start(prefix, args.exe,
                                                        os.path.join(workdir, f"start{run}")))
                    starts["bare"].append(bare_start(prefix, args.bare,
                                                     os.path.join(workdir, f"bare{run}")))
                started, bare_started = (statistics.median(starts[k]) for k in ("line", "bare"))
                _, peak, geometry = measure_program(prefix, args.exe,
                                                          os.path.join(workdir, "program"))
                _, bare_peak = measure_bare(prefix, args.bare,
                                                       os.path.join(workdir, "bare"),
                                                       geometry[2], geometry[3])
                # The pointer left resting on the line by the menu would
                # show the tooltip, which refreshes itself while shown.
                session.run("xdotool", "mousemove", "0", str(session.work_area[3] - 1))
                cpu = {}
                for period in (3600, SHORT_PERIOD):
                    interval = tick_interval(period * 1000, extent)
                    rounds = []
                    for n in range(args.cpu_rounds):
                        rounds.append((
                            program_cpu(prefix, args.exe,
                                        os.path.join(workdir, f"cpu{period}-{n}"), period,
                                        args.seconds),
                            bare_cpu(prefix, args.bare, os.path.join(workdir, f"bare{period}-{n}"),
                                     extent, interval, period * 1000, args.seconds)))
                    cpu[period] = interval, rounds
            finally:
                prefix.close()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    ratio(f"start to placed line under Wine, median of {args.runs}, ms", started * 1000, bare_started * 1000,
          RATIO_GOALS["start"], lambda v: f"{v:.0f}")
    ratio("peak RSS under Wine, MiB (VmHWM)", peak / 1024, bare_peak / 1024, RATIO_GOALS["rss"],
          lambda v: f"{v:.1f}")
    for period in (3600, SHORT_PERIOD):
        cpu_ratio(period, *cpu[period])
    print(f"\n{'Morvane.exe, Wine ' + str(extent) + ' px':50}{'Morvane':>10}{'bare':>10}  "
          f"{'goal':40}verdict")
    for figure, line, bare, goal, passed in rows:
        print(f"{figure:50}{line:>10}{bare:>10}  {goal:40}{verdict(passed)}")
    print("imports: " + " ".join(dlls))
    missed = [row[0] for row in rows if not row[4]]
    if missed:
        print("\nmissed: " + "; ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
