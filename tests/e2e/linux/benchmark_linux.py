#!/usr/bin/env python3
"""Measures the program side by side with two comparisons in one X session
(Xvfb with icewm): a bare frameless Qt window with a menu (bare_window_qt), and
the X client floor, a toolkit-free line of plain xcb (x_floor). Both shrink
as the line does, at its tick interval, moved only when the rounded length
changes. Checks each figure against its goal:

  - start to the line mapped at its final geometry (median of --runs), and
    peak resident memory once the pop-up menu has been drawn: against the
    bare Qt window,
  - CPU used over --seconds at the default period (3600 s, 375 ms ticks over
    1920 px) and at a 24 s period (2 ms ticks): against the X client floor,
  - CPU at the default period with the tray icon shown (the default) against
    the same line without it,
  - CPU at the default period with a follower attached (`--status --follow
    --json`) against the same line without one,
  - context switches per tick at the default period,
  - system calls per tick at the 24 s period (strace), for reading,
  - the line's length at sampled moments against round(extent * (1 - e/P)),
  - the CPU of one `--status --json` call to a running line against the same
    call made by dbus-send (median of --runs each, taken in turns): on a bus
    of its own, and on the socket when the caller has no bus,
  - the layer line's CPU at the default and the 24 s period, on headless
    sway (1920x1080, a bar at the top) at the same time as the X11 lines,
    against the X11 line's, for reading (when sway and its tools are there).

    scripts/benchmark-linux.sh [BUILD_DIR]      (default: build)

Exits with 1 when a goal is missed, so that it guards against regressions.
Needs Morvane, bare_window_qt and x_floor built, and Xvfb, icewm, xdotool,
x11-utils; strace for the system call counts."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime, timedelta

from harness.measuring import cpu_seconds, tick_interval
from harness.wayland import OUTPUT, SWAY_TOOLS, Sway
from harness.wayland import missing as missing_wayland_tools
from harness.xsession import XSession, copy_program, missing_tools, poll, write_settings

TOP, THICKNESS = 100, 4
SHORT_PERIOD = 24
BARE_GOALS = {"start": 1.1, "rss": 1.05}  # ratio to the bare Qt window
FLOOR_GOALS = {"cpu hour": 1.5, "cpu short": 2.0}  # ratio to the X client floor
SWITCHES_PER_TICK_GOAL = 2
TRAY_ICON_GOAL = 1.2  # CPU at the default period with the tray icon, to without it
STATUS_CALL_GOAL = 3  # CPU of a --status --json call, to dbus-send's call to the line
FOLLOWED_GOAL = 1.1  # CPU at the default period with a follower, to without one


def settings(start, period, top=TOP, tray_icon=True):
    values = dict(Start=start.strftime("%Y/%m/%d %H:%M:%S"), Timer=period, HorizontalTrue=1,
                  VectorTrue=1, DialogMessageTrue=0, DialogMessage="時間がきました、お次は？",
                  Width=1, Height=THICKNESS, Top=top, Left=100, EndlessTrue=1,
                  EndlessCounter=0, ContinueTrue=1, Color=255, IconTrue=1)
    if not tray_icon:
        values["TrayIcon"] = 0
    return values


class Subject:
    """One program to measure: how to start it and what its line looks like."""

    def __init__(self, name, command, cwd, title):
        self.name, self.command, self.cwd, self.title = name, command, cwd, title

    def start(self, x):
        return subprocess.Popen(self.command, cwd=self.cwd, env=x.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def mapped_geometries(x, title):
    """Geometries of the mapped windows with this title, from one query."""
    # A window that goes away during the query fails it; the next one holds.
    out = x.run("xwininfo", "-root", "-tree", check_result=False)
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


def context_switches(pid):
    """Voluntary and involuntary context switches of every thread so far."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                total += sum(int(n) for n in re.findall(r"_ctxt_switches:\s+(\d+)", f.read()))
        except FileNotFoundError:
            pass  # a thread that just ended
    return total


def syscalls_per_second(pid, seconds):
    """Calls per second by system call name, counted by strace over seconds."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as out:
        tracer = subprocess.Popen(["strace", "-c", "-f", "-p", str(pid), "-o", out.name],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.terminate()
        tracer.wait(timeout=30)
        counts = {}
        for line in out.read().splitlines():
            fields = line.split()
            # % time, seconds, usecs/call, calls, [errors,] syscall
            if len(fields) >= 5 and fields[3].isdigit() and not fields[-1].startswith("total"):
                counts[fields[-1]] = int(fields[3]) / seconds
        return counts


def ideal_length(extent, start, period, at):
    """The line's length at the moment at, in endless periods from start."""
    elapsed = (at - start).total_seconds() % period
    return round(extent * (1 - elapsed / period)), elapsed


def length_errors(x, lines, extent, samples):
    """Samples the lines' lengths; for each sample the distance in px from the
    ideal length over the moments the query may have seen. lines: {top:
    (start, period)}."""
    worst = {top: 0 for top in lines}
    counted = {top: 0 for top in lines}
    for _ in range(samples):
        before = datetime.now()
        seen = {g[1]: g[2] for g in mapped_geometries(x, "Morvane")}
        after = datetime.now()
        for top, (start, period) in lines.items():
            first, e0 = ideal_length(extent, start, period, before)
            last, e1 = ideal_length(extent, start, period, after)
            if e1 < e0 or top not in seen or min(first, last) <= 1:
                continue  # a new period began, or the line has no length to show
            low, high = min(first, last), max(first, last)
            error = max(low - seen[top], seen[top] - high, 0)
            worst[top] = max(worst[top], error)
            counted[top] += 1
        time.sleep(0.05)
    return worst, counted


class LayerLines:
    """The layer line at the default and the short period, each on a
    headless sway of its own as wide as the X session's work area, while the
    X11 lines run; nothing where sway or a tool it needs is missing. A sway
    each: sway 1.7 answers any layer surface's commit with a configure to
    every layer surface of its output, the line's own measure of the work
    area among them, so one line's ticks would wake the other."""

    def __init__(self, workdir, program, start):
        self.procs, self.sessions = {}, []
        missing = missing_wayland_tools(SWAY_TOOLS)
        self.missing = "no " + ", ".join(missing) if missing else ""
        if missing:
            return
        # The compositors' user reads their configuration in here.
        os.chmod(workdir, 0o755)
        for name, period in (("layer default", 3600), ("layer short", SHORT_PERIOD)):
            folder = os.path.join(workdir, name.replace(" ", "-"))
            os.makedirs(folder)
            sway = Sway(folder, outputs=((OUTPUT, 1920, 1080, 1),))
            self.sessions.append(sway)
            self.procs[name] = sway.program(program, "line", settings(start, period)).proc
            # Shown once the compositor has drawn its colour.
            poll(f"the {name} line", lambda: sway.screen().find(
                (255, 0, 0), sway.work_area_pixels())[0], timeout=10)

    def close(self):
        for sway in self.sessions:
            sway.close()


def child_cpu_ms(command, env):
    """CPU (user and system) of one run of command, in ms; it must succeed."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{command[0]} exited with {proc.returncode}")
    return (usage.ru_utime + usage.ru_stime) * 1000


def status_call_cpu(x, line, runs):
    """Median CPU of `--status --json` to the running line, with and without
    a bus, and of dbus-send's StatusJson call to it, in ms."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        with_bus = dict(x.env, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip())
        without = {k: v for k, v in with_bus.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        proc = subprocess.Popen(line.command, cwd=line.cwd, env=with_bus,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def bus_name():
                listed = subprocess.run(
                    ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
                    env=with_bus, capture_output=True, text=True).stdout
                names = re.findall(r'"(io\.morvane\.Morvane\.i[0-9a-f]{16})"', listed)
                return names[0] if names else None
            poll("the line's bus name", bus_name)
            dbus_send = ["dbus-send", "--session", "--print-reply", f"--dest={bus_name()}",
                         "/io/morvane/Morvane", "io.morvane.Morvane.StatusJson"]
            status = [*line.command, "--status", "--json"]
            spent = {"Morvane": [], "Morvane on the socket": [], "dbus-send": []}
            for _ in range(runs):
                spent["Morvane"].append(child_cpu_ms(status, with_bus))
                spent["Morvane on the socket"].append(child_cpu_ms(status, without))
                spent["dbus-send"].append(child_cpu_ms(dbus_send, with_bus))
            return {name: statistics.median(values) for name, values in spent.items()}
        finally:
            proc.kill()
            proc.wait()
    finally:
        bus.kill()
        bus.wait()


class Report:
    COLUMNS = ("Morvane", "bare Qt line", "X floor")

    def __init__(self):
        self.rows = []
        self.missed = []

    def add(self, figure, values, goal="", passed=None):
        """values: the figures of the three programs, as texts ("" for none)."""
        verdict = "" if passed is None else "PASS" if passed else "FAIL"
        self.rows.append((figure, values, goal, verdict))
        if passed is False:
            self.missed.append(figure)

    def print(self):
        # As wide as the longest figure's name and goal, so the columns line up.
        name = max([len("figure")] + [len(row[0]) for row in self.rows])
        goals = max([len("goal")] + [len(row[2]) for row in self.rows]) + 2
        print(f"\n{'figure':{name}}" + "".join(f"{c:>14}" for c in self.COLUMNS) +
              f"  {'goal':{goals}}verdict")
        for figure, values, goal, verdict in self.rows:
            print(f"{figure:{name}}" + "".join(f"{v:>14}" for v in values) +
                  f"  {goal:{goals}}{verdict}")


def ratio_goal(report, figure, values, to, goal, unit_format):
    """values: {column: figure}; the program's against the column `to`."""
    line, base = values["Morvane"], values[to]
    texts = [unit_format(values[c]) if c in values else "" for c in Report.COLUMNS]
    if base > 0:
        report.add(figure, texts, f"<= {goal}x {to} ({line / base:.2f}x)", line <= goal * base)
    else:
        report.add(figure, texts, f"<= {goal}x {to}", None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--trace-seconds", type=float, default=5)
    options = parser.parse_args()
    missing = missing_tools()
    if missing:
        sys.exit("missing: " + " ".join(missing))
    program = os.path.abspath(os.path.join(options.build_dir, "Morvane"))
    bare = os.path.abspath(os.path.join(options.build_dir, "bare_window_qt"))
    floor = os.path.abspath(os.path.join(options.build_dir, "x_floor"))
    report = Report()
    workdir = tempfile.mkdtemp(prefix="morvane-bench-")
    try:
        with XSession(workdir) as x:
            wa_left, _, wa_width, _ = x.work_area
            period = 86400
            start = datetime.now() - timedelta(seconds=period // 2)
            length = round(wa_width * 0.5)  # holds for 45 s at this period

            def copy(name, values):
                folder = os.path.join(workdir, name)
                os.makedirs(folder)
                copy_program(program, os.path.join(folder, "Morvane"))
                write_settings(os.path.join(folder, "Morvane.ini"), values)
                return Subject(name, [os.path.join(folder, "Morvane")], folder, "Morvane")

            def bare_window(name, top, interval=None, period_msecs=None):
                moving = [str(interval), str(period_msecs)] if interval else []
                return Subject(name, [bare, str(wa_left), str(top), str(length if not interval
                                                                       else wa_width),
                                      str(THICKNESS), *moving], workdir, "bare_window")

            def x_floor(name, top, interval, period_msecs):
                return Subject(name, [floor, str(wa_left), str(top), str(wa_width),
                                      str(THICKNESS), str(interval), str(period_msecs)],
                               workdir, "x_floor")

            line = copy("line", settings(start, period))
            bare_line = bare_window("bare", TOP)
            final = (wa_left, TOP, length, THICKNESS)

            print(f"Xvfb 1920x1080 with icewm, work area {x.work_area}, {os.cpu_count()} CPUs, "
                  f"load {os.getloadavg()[0]:.1f}")
            startup = {s.name: [] for s in (line, bare_line)}
            for _ in range(options.runs):
                for subject in (line, bare_line):
                    startup[subject.name].append(time_to_line(x, subject, final))
            rss = {s.name: peak_rss_after_menu(x, s) for s in (line, bare_line)}
            status_calls = status_call_cpu(x, copy("status", settings(start, period)), options.runs)

            # Off every line: resting on one would show its tooltip, which
            # refreshes itself while shown.
            x.run("xdotool", "mousemove", "0", str(x.work_area[3] - 1))
            # Apart, so that no line repaints for another one moving over it.
            hour_interval = tick_interval(3600_000, wa_width)
            short_interval = tick_interval(SHORT_PERIOD * 1000, wa_width)
            now = datetime.now().replace(microsecond=0)
            subjects = [copy("default", settings(now, 3600, TOP + 50)),
                        copy("short", settings(now, SHORT_PERIOD, TOP + 100)),
                        bare_window("bare default", TOP + 150, hour_interval, 3600_000),
                        bare_window("bare short", TOP + 200, short_interval,
                                    SHORT_PERIOD * 1000),
                        x_floor("floor default", TOP + 250, hour_interval, 3600_000),
                        x_floor("floor short", TOP + 300, short_interval, SHORT_PERIOD * 1000),
                        copy("default without tray icon",
                             settings(now, 3600, TOP + 350, tray_icon=False)),
                        copy("default followed", settings(now, 3600, TOP + 400))]
            procs = {s.name: s.start(x) for s in subjects}
            for s in subjects:
                window_of(x, procs[s.name], s.title)
            layer = LayerLines(workdir, program, now)
            procs.update(layer.procs)
            followed = next(s for s in subjects if s.name == "default followed")
            # As a status bar reads it, through a pipe; the whole run long.
            follower = subprocess.Popen(
                [followed.command[0], "--status", "--follow", "--json"], env=x.env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            followed_lines = []
            reader = threading.Thread(target=lambda: followed_lines.extend(follower.stdout),
                                      daemon=True)
            reader.start()
            poll("the follower's first line", lambda: followed_lines, timeout=5)
            procs["follower"] = follower
            used = {name: cpu_seconds(p.pid) for name, p in procs.items()}
            switched = {name: context_switches(p.pid) for name, p in procs.items()}
            began = time.monotonic()
            time.sleep(options.seconds)
            spent = time.monotonic() - began
            used = {name: (cpu_seconds(p.pid) - used[name]) / spent * 100
                    for name, p in procs.items()}
            switched = {name: (context_switches(p.pid) - switched[name]) / spent
                        for name, p in procs.items()}

            calls = {}
            if shutil.which("strace"):
                for name in ("short", "bare short", "floor short"):
                    calls[name] = syscalls_per_second(procs[name].pid, options.trace_seconds)

            worst, counted = length_errors(x, {TOP + 50: (now, 3600),
                                               TOP + 100: (now, SHORT_PERIOD)}, wa_width, 60)
            heard = len(followed_lines)
            for p in procs.values():
                p.kill()
                p.wait()
            layer.close()

        def three(kind, figures):
            """The figures of the three programs that ran as kind, by column."""
            return {"Morvane": figures[kind], "bare Qt line": figures[f"bare {kind}"],
                    "X floor": figures[f"floor {kind}"]}

        median = {name: statistics.median(values) for name, values in startup.items()}
        ratio_goal(report, f"start to placed line, median of {options.runs}, ms",
                   {"Morvane": median["line"], "bare Qt line": median["bare"]}, "bare Qt line",
                   BARE_GOALS["start"], lambda v: f"{v:.0f}")
        ratio_goal(report, "peak RSS after the menu, MB (VmHWM)",
                   {"Morvane": rss["line"], "bare Qt line": rss["bare"]}, "bare Qt line",
                   BARE_GOALS["rss"], lambda v: f"{v:.1f}")
        ratio_goal(report, f"CPU, 3600 s period ({hour_interval} ms ticks), % core",
                   three("default", used), "X floor", FLOOR_GOALS["cpu hour"],
                   lambda v: f"{v:.3f}")
        ratio_goal(report, f"CPU, {SHORT_PERIOD} s period ({short_interval} ms ticks), % core",
                   three("short", used), "X floor", FLOOR_GOALS["cpu short"],
                   lambda v: f"{v:.2f}")
        with_icon, without = used["default"], used["default without tray icon"]
        report.add("CPU, 3600 s period, tray icon off, % core", [f"{without:.3f}", "", ""],
                   f"on <= {TRAY_ICON_GOAL}x off ({with_icon / without:.2f}x)"
                   if without > 0 else "", with_icon <= TRAY_ICON_GOAL * without
                   if without > 0 else None)
        alone, followed = used["default"], used["default followed"]
        report.add(f"CPU, 3600 s period, a follower attached ({heard} lines heard), % core",
                   [f"{followed:.3f}", "", ""],
                   f"<= {FOLLOWED_GOAL}x none ({followed / alone:.2f}x)" if alone > 0 else "",
                   followed <= FOLLOWED_GOAL * alone if alone > 0 else None)
        report.add("CPU of the follower itself, % core", [f"{used['follower']:.3f}", "", ""])
        hour_ticks = 1000 / hour_interval
        per_tick = {column: v / hour_ticks for column, v in three("default", switched).items()}
        report.add("context switches per tick, 3600 s period",
                   [f"{per_tick[c]:.2f}" for c in Report.COLUMNS],
                   f"<= {SWITCHES_PER_TICK_GOAL}", per_tick["Morvane"] <= SWITCHES_PER_TICK_GOAL)
        ticks = 1000 / short_interval
        changes = wa_width / SHORT_PERIOD
        if calls:
            by_column = three("short", calls)
            for syscall, label in ((("writev", "sendmsg"), "X writes"), (("newfstatat",),
                                   "newfstatat"), (("poll",), "poll"), (("recvmsg",), "recvmsg"),
                                   (("futex",), "futex"), (("read",), "read")):
                report.add(f"{label} per tick at {short_interval} ms "
                           f"({changes / ticks:.2f} px/tick)",
                           [f"{sum(by_column[c].get(n, 0) for n in syscall) / ticks:.3f}"
                            for c in Report.COLUMNS])
        else:
            report.add("system calls per tick", ["no strace", "", ""])
        for kind, period in (("default", 3600), ("short", SHORT_PERIOD)):
            name = f"layer {kind}"
            if name in used:
                x11 = used[kind]
                report.add(f"CPU, layer line on sway, {period} s period, % core",
                           [f"{used[name]:.3f}", "", ""],
                           f"{used[name] / x11:.2f}x the X11 line" if x11 > 0 else "")
            else:
                report.add(f"CPU, layer line on sway, {period} s period", [layer.missing, "", ""])
        floor = status_calls["dbus-send"]
        for name in ("Morvane", "Morvane on the socket"):
            spent = status_calls[name]
            report.add(f"CPU of {name} --status --json (dbus-send {floor:.2f}), ms",
                       [f"{spent:.2f}", "", ""],
                       f"<= {STATUS_CALL_GOAL}x dbus-send ({spent / floor:.2f}x)",
                       spent <= STATUS_CALL_GOAL * floor)
        for top, what in ((TOP + 50, "3600 s"), (TOP + 100, f"{SHORT_PERIOD} s")):
            report.add(f"length off ideal, {what} period, px ({counted[top]} samples)",
                       [f"{worst[top]}", "", ""], "<= 1 px",
                       worst[top] <= 1 and counted[top] > 0)
        report.print()
        if report.missed:
            print("\nmissed: " + "; ".join(report.missed))
            return 1
        return 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
