#!/usr/bin/env python3
"""Peak memory and start time of Morvane.exe under Wine, beside a bare Win32
window of the same size (bare_window.exe), each in a fresh folder of a new
Wine prefix on Xvfb with icewm.

Usage: benchmark_windows.py --exe Morvane.exe --bare bare_window.exe"""

import argparse
import os
import shutil
import subprocess
import sys
import time

from winesession import (SKIP, WindowsProgram, WinePrefix, XSession, make_workdir, missing_tools,
                         missing_wine_tools, poll)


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
        prefix.session.run("xdotool", "mousemove", str(geometry[0] + 10), str(geometry[1]),
                           "click", "3")
        menu = program.new_window(before)
        prefix.session.run("xdotool", "key", "Escape")
        program.gone(menu)
        peak = peak_rss_kib(program.proc.pid)
        program.exit_by_ctrl_x()
        return started, peak, geometry
    finally:
        program.stop()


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--bare", required=True)
    args = parser.parse_args()
    missing = missing_tools() + missing_wine_tools()
    if missing:
        print("missing " + ", ".join(missing))
        return SKIP
    workdir = make_workdir()
    try:
        with XSession(workdir) as session:
            prefix = WinePrefix(session, workdir)
            try:
                started, peak, geometry = measure_program(prefix, args.exe,
                                                          os.path.join(workdir, "program"))
                bare_started, bare_peak = measure_bare(prefix, args.bare,
                                                       os.path.join(workdir, "bare"),
                                                       geometry[2], geometry[3])
            finally:
                prefix.close()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    size = f"{geometry[2]}x{geometry[3]}"
    print(f"Morvane.exe under Wine:     peak RSS {peak / 1024:6.1f} MiB, "
          f"start to line in place {started * 1000:5.0f} ms (line {size}, menu drawn once)")
    print(f"bare_window.exe under Wine: peak RSS {bare_peak / 1024:6.1f} MiB, "
          f"start to window mapped {bare_started * 1000:5.0f} ms (window {size})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
