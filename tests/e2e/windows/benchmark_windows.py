#!/usr/bin/env python3
"""Morvane.exe against its goals, beside a bare Win32 window of the same size
(bare_window_win32.exe) built the same way: the file's size and the DLLs it imports;
under Wine on Xvfb with icewm, each in a fresh folder of one new prefix, the
peak memory, the start to the placed line, and the CPU used by the program
and the wineserver at the default period and at a 24 s period, the bare
window shrunk at the same tick intervals, each once its start has settled.
Each CPU figure is measured in rounds, the program and the bare window one
after the other; every round's ratio is listed, and the goal holds only when
every round meets it. The
machine's load average is shown at the start and the end: above one per core
the timed figures say more about the other work than about the program, and
are shown but not judged. Exits with 1 when a goal is missed, with 2 when
the machine was too busy to judge the timed figures.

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
# The CPU figures are of the running line, not of its start: after the first
# tick places the line, the program still makes its tray icon and taskbar
# button, and Wine's explorer.exe docks the icon (some 3,000 wineserver
# requests, up to 0.2 s of the wineserver's time). Both programs get as long
# to settle before their CPU is measured.
SETTLE_SECONDS = 3
# Wine's own services in a second that counts as quiet, in CPU seconds.
QUIET_SERVICES_SECONDS = 0.002
# services.exe, plugplay.exe and winedevice.exe wake once on their own some
# time after the prefix starts (up to 0.3 s of their time and as much of the
# wineserver's), whichever program runs then: the round it falls in, the
# bare window's as often as the program's, is measured again.
DISTURBED_MS = 20
DISTURBED_RETRIES = 2
# What every Windows since 7 has; no runtime DLL of the compiler.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
               "shell32.dll", "ole32.dll", "advapi32.dll", "msvcrt.dll", "shlwapi.dll",
               "uxtheme.dll"}


def imports(exe):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                         text=True, check=True).stdout
    return re.findall(r"DLL Name: (\S+)", out)


def prefix_processes(prefix):
    """{pid: program name} of every process of this prefix."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix.env['WINEPREFIX']}".encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                program = f.read().split(b"\0")[0].replace(b"\\", b"/")
            found[int(pid)] = os.path.basename(program).decode(errors="replace")
        except OSError:
            continue
    return found


def wineserver_pid(prefix):
    """The persistent wineserver of this prefix, which does part of each
    program's work (timers, messages)."""
    for pid, program in prefix_processes(prefix).items():
        if program.startswith("wineserver"):
            return pid
    raise RuntimeError("no wineserver")


def services_cpu(prefix, measured):
    """CPU seconds so far of Wine's own services in the prefix (services.exe,
    plugplay.exe, winedevice.exe, ...): all its processes but the measured
    pids and explorer.exe, whose work for the tray icon is the program's."""
    total = 0
    for pid, program in prefix_processes(prefix).items():
        if pid not in measured and program.lower() != "explorer.exe":
            try:
                total += cpu_seconds(pid)
            except OSError:
                pass  # ended meanwhile
    return total


def settle(prefix, pid):
    """Waits SETTLE_SECONDS, then until Wine's own services have been quiet
    for a second (they wake now and then on their own), up to 15 s more."""
    time.sleep(SETTLE_SECONDS)
    measured = (pid, wineserver_pid(prefix))
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        before = services_cpu(prefix, measured)
        time.sleep(1)
        if services_cpu(prefix, measured) - before <= QUIET_SERVICES_SECONDS:
            return


def cpu_share(prefix, pid, seconds):
    """Per cent of a core used by pid and the wineserver over seconds, and
    the ms that Wine's own services used meanwhile: work of theirs shows in
    the wineserver's time too, so a round they disturbed can be told."""
    settle(prefix, pid)
    server = wineserver_pid(prefix)
    before = cpu_seconds(pid) + cpu_seconds(server)
    services_before = services_cpu(prefix, (pid, server))
    began = time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds(pid) + cpu_seconds(server) - before
    services = services_cpu(prefix, (pid, server)) - services_before
    return used / (time.monotonic() - began) * 100, services * 1000


def line_settings(period):
    return dict(Start=time.strftime("%Y/%m/%d %H:%M:%S"), Timer=period, HorizontalTrue=1,
                VectorTrue=1, DialogMessageTrue=0, Width=1, Height=4, Top=100, Left=0,
                EndlessTrue=1, EndlessCounter=0, ContinueTrue=1, Color=255, IconTrue=1)


def program_cpu(prefix, exe, folder, period, seconds):
    program = WindowsProgram(prefix, exe, folder, settings=line_settings(period))
    try:
        program.line()
        program.line_geometry(lambda g: g[1] == 100 and g[2] > 10)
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
    return "PASS" if passed else "FAIL" if passed is not None else "not judged"


def load_average():
    """The 1, 5 and 15 minute load averages, as a text and the 1 minute figure."""
    loads = os.getloadavg()
    return " ".join(f"{load:.2f}" for load in loads), loads[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-rounds", type=int, default=3)
    args = parser.parse_args()
    cores = os.cpu_count() or 1
    load_text, start_load = load_average()
    print(f"load average at the start: {load_text} ({cores} cores)")
    rows = []  # figure, Morvane, bare window, goal, passed

    def ratio(figure, line, bare, goal, form):
        rows.append((figure, form(line), form(bare), f"<= {goal}x bare ({line / bare:.2f}x)",
                     line <= goal * bare))

    def cpu_ratio(period, interval, rounds):
        """rounds: (Morvane, bare) per round, each round's ratio listed in
        the order measured; the medians of the shares are shown."""
        ratios = [line / bare for line, bare in rounds]
        goal = RATIO_GOALS["cpu"]
        listed = " ".join(f"{r:.2f}" for r in ratios)
        rows.append((f"CPU+wineserver, {period} s ({interval} ms ticks), % core",
                     f"{statistics.median(line for line, _ in rounds):.3f}",
                     f"{statistics.median(bare for _, bare in rounds):.3f}",
                     f"<= {goal}x bare, every round ({listed}x)",
                     all(r <= goal for r in ratios)))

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
                        for attempt in range(1 + DISTURBED_RETRIES):
                            name = f"{period}-{n}-{attempt}"
                            line, line_services = program_cpu(
                                prefix, args.exe, os.path.join(workdir, f"cpu{name}"), period,
                                args.seconds)
                            bare, bare_services = bare_cpu(
                                prefix, args.bare, os.path.join(workdir, f"bare{name}"),
                                extent, interval, period * 1000, args.seconds)
                            disturbed = max(line_services, bare_services) > DISTURBED_MS
                            print(f"CPU+wineserver at {period} s, round {n + 1}: Morvane "
                                  f"{line:.3f} %, bare {bare:.3f} %, {line / bare:.2f}x; Wine's "
                                  f"services meanwhile {line_services:.0f} ms, "
                                  f"{bare_services:.0f} ms (load {load_average()[0]})"
                                  + ("; disturbed, measured again" if disturbed and
                                     attempt < DISTURBED_RETRIES else ""), flush=True)
                            if not disturbed:
                                break
                        rounds.append((line, bare))
                    cpu[period] = interval, rounds
            finally:
                prefix.close()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    load_text, end_load = load_average()
    print(f"load average at the end: {load_text} ({cores} cores)")
    busy = max(start_load, end_load) > cores
    timed_from = len(rows)
    ratio(f"start to placed line under Wine, median of {args.runs}, ms", started * 1000, bare_started * 1000,
          RATIO_GOALS["start"], lambda v: f"{v:.0f}")
    ratio("peak RSS under Wine, MiB (VmHWM)", peak / 1024, bare_peak / 1024, RATIO_GOALS["rss"],
          lambda v: f"{v:.1f}")
    for period in (3600, SHORT_PERIOD):
        cpu_ratio(period, *cpu[period])
    if busy:
        rows[timed_from:] = [row[:4] + (None,) for row in rows[timed_from:]]
    print(f"\n{'Morvane.exe, Wine ' + str(extent) + ' px':50}{'Morvane':>10}{'bare':>10}  "
          f"{'goal':40}verdict")
    for figure, line, bare, goal, passed in rows:
        print(f"{figure:50}{line:>10}{bare:>10}  {goal:40}{verdict(passed)}")
    print("imports: " + " ".join(dlls))
    missed = [row[0] for row in rows if row[4] is False]
    if missed:
        print("\nmissed: " + "; ".join(missed))
        return 1
    if busy:
        print("\nmachine busy, figures not judged")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
