#!/usr/bin/env python3
"""End-to-end cases on a Wayland session: the real program under sway
(headless, with a bar at the top), whose layer shell takes the line, and
under weston, which has none, checked from outside: the output's pixels,
sway's tree and work area, the program's X windows on XWayland; driven by
a virtual pointer and keyboard.

    PYTHONPATH=tests/e2e tests/e2e/linux/wayland_e2e.py --program build/Morvane \\
        --input build/tests/e2e/linux/wayland_input --case line
"""

import argparse
import contextlib
import os
import signal
import sys
import time
from datetime import datetime, timedelta

from e2e import now, settings, text
from harness.wayland import OUTPUT, SWAY_TOOLS, WESTON_TOOLS, Sway, Weston, missing
from harness.xsession import Failure, check, holds, poll, run_case, unavailable

CASES = {}


def case(function):
    CASES[function.__name__.removeprefix("case_").replace("_", "-")] = function
    return function


COLOUR = (0xFF, 0x80, 0x40)
BGR = 0x4080FF  # the settings file's order of COLOUR


def line_settings(period, left_fraction, **changes):
    """A line of COLOUR with left_fraction of its period left."""
    start = now() - timedelta(seconds=round(period * (1 - left_fraction)))
    return settings(Start=text(start), Timer=period, Color=BGR, **changes), start


def length_now(start, period, extent):
    return round(extent * (1 - (datetime.now() - start).total_seconds() / period))


def line_pixels(session):
    """(left, top, right, bottom) around the line's pixels in the work area,
    or None, and how many they are. The bar above it is left out: its tray
    shows the program's icon, a pie in the line's colour."""
    return session.screen().find(COLOUR, session.work_area_pixels())


def line_box(session):
    return line_pixels(session)[0]


def wait_for_line(session, what="the line's pixels", timeout=10):
    return poll(what, lambda: line_box(session), timeout=timeout)


def check_line_at(session, start, period, extent, box_of, what):
    """The line's pixels make exactly the box box_of(length) for its length
    now, give or take the pixel that the clock moves it while grim looks;
    that length."""
    longest = length_now(start, period, extent)
    box, count = line_pixels(session)
    shortest = length_now(start, period, extent)
    for length in range(shortest - 1, longest + 2):
        if box == box_of(length):
            left, top, right, bottom = box
            check(count == (right - left) * (bottom - top),
                  f"{what}: {count} pixels of the line's colour in {box}")
            return length
    raise Failure(f"{what}: the line's pixels at {box}, expected {box_of(shortest)}")


def check_shrinking(sway, start, period, extent, box_of, what):
    """Eight looks over two seconds each find the line exactly where the
    clock puts it (a fault of some lengths only shows at some looks), and
    shorter each time."""
    lengths = []
    for look in range(8):
        lengths.append(check_line_at(sway, start, period, extent, box_of,
                                     f"{what}, look {look + 1}"))
        time.sleep(0.25)
    check(all(a > b for a, b in zip(lengths, lengths[1:])), f"{what}: lengths {lengths}")


@case
def case_line(program, workdir, **_):
    """The line lies at the work area's edge under the bar: horizontal at
    Top=0, from its left end, as long as the work area is wide times the
    time left, Height pixels thick, in its colour, and nothing else of that
    colour; vertical from the bottom end at Left=0, as long as the work area
    is high times the time left. Both shrink as the clock runs."""
    with Sway(workdir) as sway:
        wa_left, wa_top, wa_width, wa_height = sway.work_area()
        check(wa_top > 0, f"no bar at the top: work area {sway.work_area()}")
        # 20 px a second along the width, 11 along the height: each look
        # finds a new length.
        period = 64
        values, start = line_settings(period, 0.75, Top=0, Height=3, EndlessTrue=1)
        p = sway.program(program, "horizontal", values)
        try:
            wait_for_line(sway)
            check_shrinking(sway, start, period, wa_width,
                            lambda length: (wa_left, wa_top, wa_left + length, wa_top + 3),
                            "horizontal")
        finally:
            p.stop()

        values, start = line_settings(period, 0.5, HorizontalTrue=0, VectorTrue=0, Left=0,
                                      Width=2, EndlessTrue=1)
        p = sway.program(program, "vertical", values)
        try:
            wait_for_line(sway)
            bottom = wa_top + wa_height
            check_shrinking(sway, start, period, wa_height,
                            lambda length: (wa_left, bottom - length, wa_left + 2, bottom),
                            "vertical")
        finally:
            p.stop()


@case
def case_scale(program, workdir, **_):
    """On an output of scale 2 the line is placed in device pixels, as the
    X line is: under the bar (twice its height in the layout), Height
    pixels thick, as long as the work area is wide in device pixels."""
    with Sway(workdir, outputs=((OUTPUT, 2560, 1440, 2),)) as sway:
        wa_left, wa_top, wa_width, _ = (2 * v for v in sway.work_area())
        period = 3600
        values, start = line_settings(period, 0.5, Top=0, Height=2)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            check_line_at(sway, start, period, wa_width,
                          lambda length: (wa_left, wa_top, wa_left + length, wa_top + 2),
                          "on scale 2")
        finally:
            p.stop()


def program_windows(sway, p):
    return [w for w in sway.tree_windows() if w.get("pid") == p.proc.pid]


@case
def case_not_a_window(program, workdir, **_):
    """The line is no window of sway's: its tree holds nothing of the
    program's while the line shows, also when the line's period restarts."""
    with Sway(workdir) as sway:
        values, _ = line_settings(4, 0.5, Top=0, Height=2, EndlessTrue=1)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            # Over two periods' ends, when the line grows back to full length.
            holds("no window of the program's in sway's tree",
                  lambda: not program_windows(sway, p), duration=5, interval=0.2)
            check(line_box(sway), "the line's pixels gone")
            check(p.proc.poll() is None, f"the program ended: {p.stderr()}")
        finally:
            p.stop()


@case
def case_tiled_terminal(program, workdir, **_):
    """A terminal tiled on the workspace takes all of the work area, the
    line's place included, and the line stays drawn above it."""
    with Sway(workdir) as sway:
        wa_left, wa_top, wa_width, _ = sway.work_area()
        values, start = line_settings(86400, 0.5, Top=0, Height=3)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            # The user's shell is nologin: cat keeps the terminal open.
            sway.start("foot", "cat", name="foot")
            terminal = poll("the terminal in sway's tree",
                            lambda: [w for w in sway.tree_windows() if w.get("app_id") == "foot"])
            rect = terminal[0]["rect"]
            check((rect["x"], rect["y"], rect["width"]) == (wa_left, wa_top, wa_width),
                  f"the terminal tiled at {rect}, the work area is {sway.work_area()}: "
                  f"something shares its tile")
            # The terminal's first frame lands after it enters the tree.
            time.sleep(0.5)
            box = line_box(sway)
            length = length_now(start, 86400, wa_width)
            check(box is not None and box[:2] == (wa_left, wa_top) and
                  abs(box[2] - wa_left - length) <= 1 and box[3] == wa_top + 3,
                  f"over the terminal the line's pixels are at {box}")
            check(not program_windows(sway, p), "the program has a window in the tree")
        finally:
            p.stop()


@case
def case_menu(program, workdir, input_client=None, **_):
    """A right click on the line opens its menu at the pointer, a popup of
    XWayland that sway does not tile."""
    with Sway(workdir) as sway:
        wa_left, wa_top, _, _ = sway.work_area()
        values, _ = line_settings(86400, 0.75, Top=0, Height=4)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            pointer = sway.input(input_client)
            at = (wa_left + 437, wa_top + 2)
            before = sway.visible_windows(p.proc.pid)
            pointer.click(*at, "right")

            def menu():
                # Not the tooltip, which may show first: a window that can
                # hold the menu's 26 entries.
                fresh = [sway.geometry(w) for w in sway.visible_windows(p.proc.pid)
                         if w not in before]
                return [g for g in fresh if g[2] > 150 and g[3] > 26 * 15]

            left, top, _, _ = poll("the menu", menu, timeout=5)[0]
            check(abs(left - at[0]) <= 16 and abs(top - at[1]) <= 16,
                  f"the menu at {left},{top}, the pointer at {at}")
            check(not sway.tree_windows(), f"windows tiled: {sway.tree_windows()}")
        finally:
            p.stop()


@case
def case_restart_key(program, workdir, input_client=None, **_):
    """After a click on the line, Ctrl+R restarts its period: the line,
    half as long as the work area is wide, spans it all again. The click
    alone changes nothing."""
    with Sway(workdir) as sway:
        wa_left, wa_top, wa_width, _ = sway.work_area()
        period = 3600
        values, start = line_settings(period, 0.5, Top=0, Height=4)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            keys = sway.input(input_client)
            # The middle button, which starts no drag and opens no menu.
            keys.click(wa_left + 100, wa_top + 1, "middle")
            keys.park()
            # About half: the exact length is the line case's to check.
            def about_half():
                box = line_box(sway)
                length = length_now(start, period, wa_width)
                check(box is not None and abs(box[2] - wa_left - length) <= 10,
                      f"after the click the line's pixels are at {box}, its length {length}")
                return True

            holds("the line at half length", about_half, duration=1, interval=0.2)
            keys.key("ctrl+r")
            full = (wa_left, wa_top, wa_left + wa_width, wa_top + 4)
            try:
                poll("the line at full length", lambda: line_box(sway) == full, timeout=3)
            except Failure:
                raise Failure(f"after Ctrl+R the line's pixels are at {line_box(sway)}, "
                              f"not {full}")
            check(p.proc.poll() is None, f"the program ended: {p.stderr()}")
        finally:
            p.stop()


@contextlib.contextmanager
def held_up(p):
    """The program stopped meanwhile, as a busy one is: it reads what came
    all at once when it goes on."""
    os.kill(p.proc.pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(p.proc.pid, signal.SIGCONT)


@case
def case_drag(program, workdir, input_client=None, **_):
    """A drag with the left button moves the line across its edge by as far
    as the pointer went, and the drop is saved as Top: a distance from the
    work area's edge, as on X. So does a drag whose start, or the whole of
    which, the program reads late."""
    with Sway(workdir) as sway:
        wa_left, wa_top, wa_width, _ = sway.work_area()
        period = 3600
        values, start = line_settings(period, 0.5, Top=0, Height=4)
        p = sway.program(program, "run", values)
        try:
            wait_for_line(sway)
            pointer = sway.input(input_client)

            def on_time(grab, offset):
                pointer.press_and_move(grab, offset)
                pointer.release()

            def start_read_late(grab, offset):
                with held_up(p):
                    pointer.press_and_move(grab, offset)
                time.sleep(0.3)
                pointer.release()

            def read_late(grab, offset):
                with held_up(p):
                    on_time(grab, offset)

            top = 0
            for drag, new_top in ((on_time, 150), (start_read_late, 90), (read_late, 200)):
                drag((wa_left + 100, wa_top + top + 1), (0, new_top - top))
                pointer.park()
                top = new_top

                def dropped():
                    box = line_box(sway)
                    return box is not None and box[1] == wa_top + top and box[3] == wa_top + top + 4

                try:
                    poll(f"the line {top} px below the bar", dropped, timeout=3)
                except Failure:
                    raise Failure(f"{drag.__name__}: dropped at {line_box(sway)}, "
                                  f"not at top {wa_top + top}")
                box = line_box(sway)
                check(box[0] == wa_left and
                      abs(box[2] - wa_left - length_now(start, period, wa_width)) <= 1,
                      f"{drag.__name__}: the dropped line spans {box}")
            pointer.key("ctrl+x")
            check(p.exited() == 0, f"Ctrl+X did not end the program: {p.stderr()}")
            check(p.settings()["Top"] == str(top), f"Top={p.settings()['Top']} saved, not {top}")
        finally:
            p.stop()


@case
def case_click_through(program, workdir, input_client=None, **_):
    """With ClickThrough=1, the tray icon shown, a click on the line's
    pixels reaches the window tiled below it; without, the line takes it."""
    with Sway(workdir) as sway:
        wa_left, wa_top, _, _ = sway.work_area()
        witness = sway.start("xev", "-name", "witness", "-event", "button", name="witness")
        poll("the witness tiled", lambda: [w for w in sway.tree_windows()
                                           if w.get("name") == "witness"])
        log = os.path.join(workdir, "witness.log")

        def presses():
            with open(log, errors="replace") as f:
                return f.read().count("ButtonPress event")

        pointer = sway.input(input_client)
        at = (wa_left + 300, wa_top + 1)
        # The witness takes a click where the line will be, once it is drawn
        # and listening: until then clicks are lost, not late.
        for attempt in range(3):
            pointer.click(*at, "middle")
            pointer.park()
            try:
                poll("the witness's first click", presses, timeout=1)
                break
            except Failure:
                if attempt == 2:
                    raise
        for through in (0, 1):
            values, _ = line_settings(86400, 0.5, Top=0, Height=4, ClickThrough=through)
            p = sway.program(program, f"through{through}", values)
            try:
                wait_for_line(sway)
                # Click-through waits for the tray icon, the way to the menu
                # that is left.
                poll("the tray icon in swaybar", sway.tray_items)
                box = line_box(sway)
                check(box[0] <= at[0] < box[2] and box[1] <= at[1] < box[3],
                      f"the line's pixels at {box}, not under the pointer at {at}")
                before = presses()
                pointer.click(*at, "middle")
                pointer.park()
                if through:
                    poll("the click through the line", lambda: presses() == before + 1,
                         timeout=3)
                else:
                    holds("the witness without the line's click",
                          lambda: presses() == before, duration=1)
            finally:
                p.stop()
        check(witness.poll() is None, "the witness ended")


@case
def case_forced_x11(program, workdir, **_):
    """MORVANE_LINE=x11 gives today's X line under sway too: an X window
    named Morvane, which sway tiles, and no layer surface drawn under the bar
    apart from it."""
    with Sway(workdir) as sway:
        values, _ = line_settings(86400, 0.5, Top=0, Height=3)
        p = sway.program(program, "run", values, env={"MORVANE_LINE": "x11"})
        try:
            line = p.line()
            tiled = poll("the X line in sway's tree", lambda: program_windows(sway, p))
            check(tiled[0].get("window") == line and tiled[0].get("shell") == "xwayland",
                  f"sway's window {tiled[0]} is not the X line {line}")
            # The tile's own pixels, all of the line's colour: the X window.
            x, y, width, height = sway.geometry(line)
            check(line_pixels(sway) == ((x, y, x + width, y + height), width * height),
                  f"the line's pixels {line_pixels(sway)}, the X line at {(x, y, width, height)}")
        finally:
            p.stop()


@case
def case_weston_fallback(program, workdir, **_):
    """Under weston, which offers no layer shell, the line is today's X
    window on XWayland: mapped, as long as the screen is wide times the time
    left, Height pixels high, and the program runs on. Asked for the layer
    line (MORVANE_LINE=wayland), it shows the same and says why on stderr."""
    with Weston(workdir) as weston:
        period = 86400
        for name, env in (("chosen", {}), ("asked", {"MORVANE_LINE": "wayland"})):
            values, start = line_settings(period, 0.5, Top=100, Height=3)
            p = weston.program(program, name, values, env=env)
            try:
                line = p.line()

                def placed():
                    _, _, width, height = weston.geometry(line)
                    return height == 3 and abs(width - length_now(start, period, 1280)) <= 1

                try:
                    poll("the X line's size", placed, timeout=5)
                except Failure:
                    raise Failure(f"{name}: the X line at {weston.geometry(line)}")
                holds("the program running", lambda: p.proc.poll() is None, duration=1)
                said = "no layer shell" in p.stderr()
                check(said == bool(env), f"{name}: stderr {p.stderr()!r}")
            finally:
                p.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--input", default="", help="the virtual pointer and keyboard client")
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    options = parser.parse_args()
    under_weston = options.case.startswith("weston")
    absent = missing(WESTON_TOOLS if under_weston else SWAY_TOOLS)
    if not under_weston and not (options.input and os.access(options.input, os.X_OK)):
        absent.append("the input client (libwayland-dev, libxkbcommon-dev)")
    if absent:
        return unavailable(absent)
    # CTest's timeout ends the script with a signal: the compositor, in a
    # session of its own, is ended on the way out all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    program = os.path.abspath(options.program)
    input_client = os.path.abspath(options.input)

    def body(workdir):
        # The session's user must reach the case's folder and the client.
        os.chmod(workdir, 0o755)
        return CASES[options.case](program, workdir, input_client=input_client)

    return run_case(f"wayland.{options.case}", body)


if __name__ == "__main__":
    sys.exit(main())
