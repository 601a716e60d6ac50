#!/usr/bin/env python3
"""End-to-end tests of the Windows program: the real Morvane.exe under Wine on
Xvfb with icewm (taskbar at the top, so the work area starts below it),
driven with xdotool and checked from outside, as a person would: where the
line stands, which windows open, what the settings file holds afterwards.

Usage: PYTHONPATH=tests/e2e tests/e2e/windows/windows_e2e.py [--exe Morvane.exe]
       [--case NAME]...
Without --exe (or MORVANE_WINDOWS_EXE) it cross-builds the program with
scripts/build-windows.sh. Exits 77 (skipped) when Wine, the X tools or
mingw-w64 are missing, except under CI or scripts/test.sh, where that fails."""

import argparse
import datetime
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

from winesession import (MINGW, BalloonWitness, ClickWitness, Failure, WindowsProgram,
                         WinePrefix, XSession, build_tool, check, holds, make_workdir,
                         missing_tools,
                         missing_wine_tools, poll, read_settings, unavailable, write_settings)

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
CASES = {}

DEFAULTS = {
    "Start": "2006/06/04 01:00:00", "Timer": "3600", "HorizontalTrue": "1", "VectorTrue": "1",
    "DialogMessageTrue": "0", "DialogMessage": "時間がきました、お次は？", "Width": "1",
    "Height": "1", "Top": "100", "Left": "100", "EndlessTrue": "1", "EndlessCounter": "0",
    "ContinueTrue": "1", "Color": "255", "IconTrue": "1",
    # Docking the tray icon into the X tray makes Wine's explorer (the icon's
    # window) the foreground window, which an X focus given from outside does
    # not take back, so the line gets no keys: only the cases about the icon
    # show it.
    "TrayIcon": "0",
}


def case(function):
    CASES[function.__name__.removeprefix("case_")] = function
    return function


def now():
    return datetime.datetime.now().replace(microsecond=0)


def text(moment):
    return moment.strftime("%Y/%m/%d %H:%M:%S")


def settings(**changes):
    values = dict(DEFAULTS)
    values.update({key: str(value) for key, value in changes.items()})
    return values


def half_day_left(**changes):
    """Settings whose line is half the work area long whatever the hour: the
    default hourly period would leave a line too short to click near the end
    of each hour."""
    start = now() - datetime.timedelta(seconds=43200)
    return settings(Start=text(start), Timer=86400, **changes)


def near(actual, expected, tolerance):
    return abs(actual - expected) <= tolerance


def pixel(session, x, y):
    """The colour on the screen at x, y as "#RRGGBB"."""
    out = session.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                      "txt:-")
    match = re.search(r"#[0-9A-F]{6}", out)
    return match.group(0) if match else out


# ---- cases ----

@case
def case_geometry(prefix, exe, folder):
    """The line along the work area icewm leaves, in all four orientation and
    direction cases, switched with Ctrl+D and Ctrl+Z: half of a long period
    is left, so the line is half the work area's extent."""
    period = 7_200_000
    start = now() - datetime.timedelta(seconds=period // 2)
    values = dict(Timer=period, Start=text(start), EndlessTrue=0, Top=200, Height=6, Left=300,
                  Width=4)
    left, top, width, height = prefix.session.work_area_now()

    def expected(horizontal, vector, length=None):
        """Where the line stands: exactly, for its own length; that length is
        the wanted one give or take the pixel the clock may move it by."""
        extent = width if horizontal else height
        elapsed = (datetime.datetime.now() - start).total_seconds()
        length = round(extent * (1 - elapsed / period)) if length is None else length
        if horizontal:
            return (left if vector else left + width - length, 200, length, 6)
        return (300, top if vector else top + height - length, 4, length)

    def placed(geometry, horizontal, vector):
        own_length = geometry[2] if horizontal else geometry[3]
        return (near(own_length, expected(horizontal, vector)[2 if horizontal else 3], 1) and
                geometry == expected(horizontal, vector, own_length))

    program = WindowsProgram(prefix, exe, folder, settings(**values))
    try:
        program.line()
        for keys, horizontal, vector in ((None, 1, 1), ("ctrl+d", 1, 0), ("ctrl+z", 0, 0),
                                         ("ctrl+d", 0, 1)):
            if keys:
                program.key(keys)
            try:
                program.line_geometry(lambda g: placed(g, horizontal, vector))
            except Failure as e:
                raise Failure(f"horizontal {horizontal}, vector {vector}: want "
                              f"{expected(horizontal, vector)}; {e}")
        program.exit_by_ctrl_x()
        stored = program.settings()
        check((stored["HorizontalTrue"], stored["VectorTrue"]) == ("0", "1"),
              f"orientation and direction stored as {stored}")
    finally:
        program.stop()


@case
def case_argument(prefix, exe, folder):
    """The first argument is the period; a second one changes nothing."""
    # Only the tray icon off: the line takes Ctrl+X at once (see DEFAULTS).
    program = WindowsProgram(prefix, exe, folder, {"TrayIcon": "0"}, args=("90", "5"))
    try:
        program.line()
        program.exit_by_ctrl_x()
        check(program.settings()["Timer"] == "90", f"Timer={program.settings()['Timer']}")
    finally:
        program.stop()


@case
def case_period_prompt(prefix, exe, folder):
    """Ctrl+T opens the period prompt with the current period selected, so
    the typed answer replaces it; Enter confirms."""
    program = WindowsProgram(prefix, exe, folder, settings(Timer=3600))
    try:
        program.line()
        before = program.windows()
        program.key("ctrl+t")
        prompt, texts = program.box(before, "タイマー設定 1時間")
        check("3600" in texts and "秒単位で指定してください\r\n（2,000,000,000≒63年まで）" in texts,
              f"the prompt shows {texts}")
        check("OK" in texts and "Cancel" in texts, f"the prompt's buttons in {texts}")
        prefix.session.type_text(prompt, "45")
        prefix.session.key(prompt, "Return")
        program.gone(prompt)
        program.exit_by_ctrl_x()
        check(program.settings()["Timer"] == "45", f"Timer={program.settings()['Timer']}")
    finally:
        program.stop()


@case
def case_period_end(prefix, exe, folder):
    """A period that runs out ends the program by itself; with the end
    message on, only once the message box has been closed."""
    quiet = WindowsProgram(prefix, exe, os.path.join(folder, "quiet"),
                           settings(Timer=2, EndlessTrue=0, ContinueTrue=0))
    try:
        quiet.line()
        code = quiet.exited(timeout=15)
        check(code == 0, f"exit code {code}")
        check(quiet.settings()["Timer"] == "2", "settings not saved at the end")
    finally:
        quiet.stop()

    told = WindowsProgram(prefix, exe, os.path.join(folder, "message"),
                          settings(Timer=2, EndlessTrue=0, ContinueTrue=0, DialogMessageTrue=1))
    try:
        told.line()
        before = told.windows()
        message, texts = told.box(before, "Morvane", timeout=15)
        check(DEFAULTS["DialogMessage"] in texts, f"the end message box says {texts}")
        check(told.proc.poll() is None, "the program ended before the message was closed")
        prefix.session.key(message, "Return")
        code = told.exited()
        check(code == 0, f"exit code {code}")
    finally:
        told.stop()


@case
def case_menu(prefix, exe, folder):
    """A right click on the line opens the menu of the commands at the
    pointer; its accelerator key E runs the endless command."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=6))
    try:
        line = program.line()
        program.line_geometry(lambda g: g[1] == 200 and g[2] > 40)
        prefix.session.focus(line)
        before = program.windows()
        x, y = prefix.session.work_area_now()[0] + 40, 203
        prefix.session.run("xdotool", "mousemove", str(x), str(y), "click", "3")
        menu = program.new_window(before)
        left, top, width, height = prefix.session.geometry(menu)
        check(height > 200 and near(left, x, 40) and near(top, y, 40),
              f"menu at {(left, top, width, height)} for a click at {(x, y)}")
        prefix.session.run("xdotool", "key", "e")
        program.gone(menu)
        program.exit_by_ctrl_x()
        check(program.settings()["EndlessTrue"] == "0", "the endless command did not run")
    finally:
        program.stop()


def docked_tray_icon(session):
    """Where Wine's explorer docked a tray icon into icewm's tray: a small
    window of its own in the taskbar, outside the work area."""
    wa_left, wa_top, wa_width, wa_height = session.work_area
    out = session.run("xdotool", "search", "--onlyvisible", "--class", "^explorer.exe$",
                      check_result=False)
    for window in (int(w) for w in out.split()):
        left, top, width, height = session.geometry(window)
        in_taskbar = top + height <= wa_top or top >= wa_top + wa_height
        if width <= 64 and height <= 64 and in_taskbar:
            return (left, top, width, height)
    return None


@case
def case_tray(prefix, exe, folder):
    """The tray icon exists: Wine's explorer docks it into icewm's tray, a
    small window of its own in the taskbar. A right click on it opens the
    line's menu, the tray icon's entry checked."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=6, TrayIcon=1))
    session = prefix.session
    try:
        program.line()
        left, top, width, height = poll("the tray icon in icewm's tray",
                                        lambda: docked_tray_icon(session), timeout=15)
        session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                    "click", "3")
        items = poll("the open menu's items", prefix.open_menu)
        shown = {item["text"].split("\t")[0]: item["checked"] for item in items
                 if not item["separator"]}
        check(shown.get("通知領域アイコン(&Y)") is True, f"the tray's menu: {list(shown)}")
        check("再スタート(&R)" in shown, f"not the line's menu: {list(shown)}")
        # A click elsewhere closes it: the keys may be with another window.
        session.run("xdotool", "mousemove", "900", "600", "click", "1")
        poll("the menu to close", lambda: not prefix.open_menu())
        program.exit_by_ctrl_x()
    finally:
        program.stop()


@case
def case_end_balloon(prefix, exe, folder):
    """With the tray icon and EndNotice=1, the end of an endless period
    shows the tray icon's balloon: the program's title, and the period's
    number in its text. Seen from outside, where Wine's explorer draws it."""
    with BalloonWitness(prefix, os.path.join(folder, "witness")) as witness:
        # Long enough for the icon to dock and the witness to start before
        # the first end.
        program = WindowsProgram(prefix, exe, os.path.join(folder, "program"), settings(
            Start=text(now()), Timer=15, EndlessTrue=1, EndNotice=1, TrayIcon=1, Top=200,
            Height=6))
        try:
            program.line()
            poll("the tray icon in icewm's tray", lambda: docked_tray_icon(prefix.session),
                 timeout=15)
            witness.watch(30)
            balloon = witness.balloon(timeout=40)
            expected = {"title": "Morvane", "text": "期間が終わりました（完了 1 回）"}
            check(balloon == dict(expected, shown=expected["text"]), f"the balloon: {balloon}")
            check(program.proc.poll() is None, "the program ended")
        finally:
            program.stop()


@case
def case_end_balloon_at_exit(prefix, exe, folder):
    """A period that ends the program posts its balloon, and the tray icon
    stays, without the line, until the balloon has gone or a few seconds have
    passed: the balloon is seen from outside while the icon is still there,
    and the program then ends by itself. The settings are saved before: the
    counter, reset at the launch, is in the file while the icon waits."""
    with BalloonWitness(prefix, os.path.join(folder, "witness")) as witness:
        program = WindowsProgram(prefix, exe, os.path.join(folder, "program"), settings(
            Start=text(now()), Timer=15, EndlessTrue=0, ContinueTrue=0, EndNotice=1,
            DialogMessage="お次は", TrayIcon=1, Top=200, Height=6, EndlessCounter=5))
        try:
            program.line()
            poll("the tray icon in icewm's tray", lambda: docked_tray_icon(prefix.session),
                 timeout=15)
            witness.watch(30)
            balloon = witness.balloon(timeout=40)
            check(balloon == {"title": "Morvane", "text": "お次は", "shown": "お次は"},
                  f"the balloon: {balloon}")
            check(program.proc.poll() is None and docked_tray_icon(prefix.session),
                  "the icon went with the balloon")
            check(program.settings()["EndlessCounter"] == "0", "not saved before the wait")
            poll("the line to go", lambda: not program.windows("^Form0$"), timeout=3)
            code = program.exited(timeout=15)
            check(code == 0, f"exit code {code}")
            poll("the icon to go", lambda: not docked_tray_icon(prefix.session), timeout=10)
        finally:
            program.stop()


@case
def case_tray_click_during_prompt(prefix, exe, folder):
    """While the period prompt is open, a click on the tray icon opens no
    menu but brings the prompt to the front, and a command from the command
    line is refused at once; Escape in the prompt leaves the period as it
    was, and the icon's menu opens again."""
    program = WindowsProgram(prefix, exe, os.path.join(folder, "program"),
                             half_day_left(Top=200, Height=6, TrayIcon=1))
    session = prefix.session

    def click_icon():
        left, top, width, height = poll("the tray icon in icewm's tray",
                                        lambda: docked_tray_icon(session), timeout=15)
        session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                    "click", "3")

    try:
        program.line()
        # The keys reach the icon's menu, not the line (see DEFAULTS).
        before = program.windows()
        click_icon()
        poll("the tray icon's menu", prefix.open_menu)
        menu = program.new_window(before)
        program.menu_key(menu, "t")
        prompt, _ = program.box(before + [menu], "タイマー設定 1日")
        with ClickWitness(prefix, os.path.join(folder, "witness")) as other:
            # Another program's window in front of the prompt.
            session.run("xdotool", "windowactivate", "--sync", str(poll(
                "the other window", lambda: session.visible_windows(other.proc.pid)[0])))

            def prompt_in_front():
                return [d["foreground"] for d in prefix.dialogs()] == [True]
            poll("the other window in front", lambda: not prompt_in_front())
            click_icon()
            holds("no menu over the prompt", lambda: not prefix.open_menu(), duration=1.5)
            poll("the prompt in front", prompt_in_front, timeout=5)
        code, out, err = call(prefix, program, "--period", "90")
        check(code == 1 and "a box is open" in err, f"--period 90: {code} {out!r} {err!r}")
        session.key(prompt, "Escape")
        program.gone(prompt)
        click_icon()
        poll("the tray icon's menu once the prompt is closed", prefix.open_menu)
        session.run("xdotool", "mousemove", "900", "600", "click", "1")
        poll("the menu to close", lambda: not prefix.open_menu())
        code, _, err = call(prefix, program, "--quit")
        check(code == 0 and program.exited() == 0, f"--quit: {code} {err!r}")
        check(program.settings()["Timer"] == "86400", f"saved {program.settings()}")
    finally:
        program.stop()


@case
def case_menu_texts(prefix, exe, folder):
    """The open menu shows the captions and check marks of the settings in
    effect, read inside Wine: the start and the period in their captions,
    and after Ctrl+E and Ctrl+D the endless entry checked and the
    direction entry's other caption."""
    start = now() - datetime.timedelta(seconds=43200)
    program = WindowsProgram(prefix, exe, folder, settings(
        Start=text(start), Timer=86400, EndlessTrue=0, VectorTrue=1, Top=200, Height=6))
    session = prefix.session

    def read_menu():
        """The items of the line's menu, opened with a right click on the line."""
        left, top, width, height = program.line_geometry(lambda g: g[2] > 40)
        session.focus(program.window)
        session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                    "click", "3")
        items = poll("the open menu's items", prefix.open_menu)
        session.run("xdotool", "key", "Escape")
        poll("the menu to close", lambda: not prefix.open_menu())
        return {item["text"].split("\t")[0]: item["checked"] for item in items
                if not item["separator"]}

    def entry(items, caption):
        check(caption in items, f"no entry {caption!r} in the menu: {list(items)}")
        return items[caption]

    try:
        program.line()
        items = read_menu()
        check(len(items) >= 18, f"{len(items)} entries: {list(items)}")
        entry(items, f"{text(start)} スタート日時(&S)")
        entry(items, "タイマー設定 1日(&T)")
        check(not entry(items, "エンドレス(&E)"), "endless checked while off")
        entry(items, "左から短くに変更する(&D)")

        program.key("ctrl+e")
        program.key("ctrl+d")
        items = poll("the menu to follow Ctrl+E and Ctrl+D",
                     lambda: (lambda shown: shown if shown.get("エンドレス(&E)") else None)(
                         read_menu()))
        entry(items, "右から短くに変更する(&D)")
        check("左から短くに変更する(&D)" not in items, f"both direction captions: {list(items)}")
        program.exit_by_ctrl_x()
    finally:
        program.stop()


@case
def case_tooltip(prefix, exe, folder):
    """The pointer resting on a thick line shows the tooltip control beside
    it; it goes when the pointer leaves."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=30))
    try:
        line = program.line()
        program.line_geometry(lambda g: g[1] == 200 and g[2] > 100)
        before = program.windows()
        x, y = prefix.session.work_area_now()[0] + 60, 215
        # Two steps: the control wakes on a motion over the line.
        prefix.session.run("xdotool", "mousemove", str(x - 5), str(y))
        prefix.session.run("xdotool", "mousemove", str(x), str(y))
        tip = program.new_window(before + [line], timeout=15)
        left, top, width, height = prefix.session.geometry(tip)
        check(near(left, x, 100) and near(top, y, 100) and width > 80 and 10 < height < 100,
              f"tooltip at {(left, top, width, height)} for the pointer at {(x, y)}")
        holds("the tooltip staying while the pointer rests",
              lambda: tip in program.windows(), duration=3)
        prefix.session.run("xdotool", "mousemove", str(x), str(y + 300))
        program.gone(tip)
        program.exit_by_ctrl_x()
    finally:
        program.stop()


@case
def case_monitor(prefix, exe, folder):
    """The monitor entry opens a submenu of the displays Wine knows, one
    here; choosing it, and Ctrl+N with nowhere else to go, leave the line
    where it is and the settings file without a Monitor key."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=6))
    try:
        line = program.line()
        placed = program.line_geometry(lambda g: g[1] == 200 and g[2] > 40)
        program.key("ctrl+n")
        holds("the line in its place", lambda: prefix.session.geometry(line) == placed, 1.0)
        prefix.session.focus(line)
        before = program.windows()
        x, y = prefix.session.work_area_now()[0] + 40, 203
        prefix.session.run("xdotool", "mousemove", str(x), str(y), "click", "3")
        menu = program.new_window(before)
        prefix.session.run("xdotool", "key", "n")
        submenu = program.new_window(before + [menu])
        entries = prefix.session.geometry(submenu)[3]
        check(entries < prefix.session.geometry(menu)[3] // 10,
              f"a submenu of one display is {entries} px high")
        prefix.session.run("xdotool", "key", "Return")
        program.gone(menu)
        holds("the line in its place", lambda: prefix.session.geometry(line) == placed, 1.0)
        program.exit_by_ctrl_x()
        check("Monitor" not in program.settings(), f"saved {program.settings()}")
    finally:
        program.stop()


@case
def case_drag(prefix, exe, folder):
    """Dragging the line with the left button moves it across its edge only:
    the drop sets Top (and Left); the next tick puts the line back against
    the work area's left edge."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=6))
    try:
        program.line()
        program.line_geometry(lambda g: g[1] == 200 and g[2] > 40)
        area_left = prefix.session.work_area_now()[0]
        x = area_left + 40
        prefix.session.run("xdotool", "mousemove", str(x), "203", "mousedown", "1")
        for y in (250, 320, 403):
            prefix.session.run("xdotool", "mousemove", str(x + 30), str(y))
            time.sleep(0.1)  # the window manager follows motion, not jumps
        prefix.session.run("xdotool", "mouseup", "1")
        program.line_geometry(lambda g: g[:2] == (area_left, 400) and g[3] == 6)
        program.exit_by_ctrl_x()
        stored = program.settings()
        check((stored["Top"], stored["Left"]) == ("400", str(area_left + 30)),
              f"Top={stored['Top']} Left={stored['Left']}")
    finally:
        program.stop()


@case
def case_taskbar(prefix, exe, folder):
    """IconTrue=0 hides the taskbar button from the first activation on;
    Ctrl+I shows it and hides it again. The line itself never has one."""
    program = WindowsProgram(prefix, exe, folder, settings(IconTrue=0))
    try:
        program.line()
        poll("no taskbar button", lambda: not program.taskbar_buttons())
        program.key("ctrl+i")
        buttons = poll("a taskbar button", program.taskbar_buttons)
        check(buttons == program.windows("^Morvane$"), "the button is not the program's own")
        program.key("ctrl+i")
        poll("the button to go", lambda: not program.taskbar_buttons())
        program.key("ctrl+i")
        poll("the button again", program.taskbar_buttons)
        program.exit_by_ctrl_x()
        check(program.settings()["IconTrue"] == "1", "IconTrue not stored")
    finally:
        program.stop()


@case
def case_click_through(prefix, exe, folder):
    """With ClickThrough=1 and icewm's tray there, a click at the line's
    pixels reaches the window below it; turned off from the tray icon's menu
    while running, or without it from the start, the line takes it."""
    session = prefix.session
    x = session.work_area_now()[0] + 40
    with ClickWitness(prefix, os.path.join(folder, "witness")) as witness:
        program = WindowsProgram(prefix, exe, os.path.join(folder, "on"),
                                 half_day_left(Top=200, Height=6, ClickThrough=1, TrayIcon=1))
        try:
            program.line()
            program.line_geometry(lambda g: g[1] == 200 and g[2] > 100)
            session.run("xdotool", "mousemove", str(x), "203", "click", "1")
            poll("the click at the witness", lambda: witness.presses() == 1, timeout=5)
            left, top, width, height = poll("the tray icon in icewm's tray",
                                            lambda: docked_tray_icon(session), timeout=15)
            before = program.windows()
            session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                        "click", "3")
            poll("the tray icon's menu", prefix.open_menu)
            program.menu_key(program.new_window(before), "k")
            poll("the menu to close", lambda: not prefix.open_menu())
            program.line_geometry(lambda g: g[1] == 200 and g[2] > 100)
            session.run("xdotool", "mousemove", str(x), "203", "click", "2")
            holds("the witness without a second click", lambda: witness.presses() == 1,
                  duration=1)
        finally:
            program.stop()
        program = WindowsProgram(prefix, exe, os.path.join(folder, "off"),
                                 half_day_left(Top=200, Height=6))
        try:
            program.line()
            program.line_geometry(lambda g: g[1] == 200 and g[2] > 100)
            # The middle button, which starts no drag and opens no menu.
            session.run("xdotool", "mousemove", str(x), "203", "click", "2")
            holds("the witness without a second click", lambda: witness.presses() == 1,
                  duration=1)
            program.exit_by_ctrl_x()
        finally:
            program.stop()


@case
def case_settings_bytes(prefix, exe, folder):
    """A settings file with Japanese text in CP932, CRLF line ends, a comment
    and other sections: Ctrl+E changes EndlessTrue, and every other byte of
    the file stays as it was."""
    keys = settings(Start=text(now() - datetime.timedelta(seconds=10)),
                    DialogMessage="お疲れさま～①、次へ")
    lines = ["; 手で書いたコメント", "[Other]", "Name=値はそのまま", "", "[Morvane]"]
    lines += [f"{key}={value}" for key, value in keys.items()]
    lines += ["", "[Tail]", "Last=1"]
    original = ("\r\n".join(lines) + "\r\n").encode("cp932")
    program = WindowsProgram(prefix, exe, folder, settings_bytes=original)
    try:
        program.line()
        program.key("ctrl+e")
        program.exit_by_ctrl_x()
        expected = original.replace(b"\r\nEndlessTrue=1\r\n", b"\r\nEndlessTrue=0\r\n")
        written = program.settings_bytes()
        check(written == expected, f"file written as {written!r}")
    finally:
        program.stop()


@case
def case_settings_line_ends(prefix, exe, folder):
    """A settings file with CR CR LF line ends (a CR LF file converted once
    more) and a last line ended by a lone CR: every value is read (the line
    stands at Top 200, 6 pixels thick), and a quit with nothing changed
    leaves every byte as it was."""
    keys = settings(Start=text(now() - datetime.timedelta(seconds=10)), Timer=7_200_000,
                    EndlessTrue=0, Top=200, Height=6, IconTrue=0)
    lines = ["[Morvane]"] + [f"{key}={value}" for key, value in keys.items()]
    original = ("\r\r\n".join(lines) + "\r").encode("cp932")
    program = WindowsProgram(prefix, exe, folder, settings_bytes=original)
    try:
        program.line()
        program.line_geometry(lambda g: g[1] == 200 and g[3] == 6 and g[2] > 40)
        program.exit_by_ctrl_x()
        written = program.settings_bytes()
        check(written == original, f"file written as {written!r}")
    finally:
        program.stop()


@case
def case_start_dialog(prefix, exe, folder):
    """Ctrl+S opens the start dialog with a 216 x 88 client area lined by a
    bevel frame. Escape does not close it; its close box (Alt+F4 through the
    window manager) acts as Cancel; Now then Enter (OK, the default button)
    stores the current date and time as the start."""
    ahead = "2030/01/01 00:00:00"

    def open_dialog(program):
        before = program.windows()
        program.key("ctrl+s")
        dialog = program.new_window(before, "^タイマー開始時間$")
        geometry = prefix.session.geometry(dialog)
        check(geometry[2:] == (216, 88), f"dialog client area {geometry[2:]}")
        texts = [d["texts"] for d in prefix.dialogs() if d["title"] == "タイマー開始時間"]
        check(len(texts) == 1 and {"&OK", "&Cancel", "&Now"} <= set(texts[0]),
              f"the dialog's buttons in {texts}")
        return dialog

    cancelled = WindowsProgram(prefix, exe, os.path.join(folder, "cancel"), settings(Start=ahead))
    try:
        cancelled.line()
        dialog = open_dialog(cancelled)
        # A bevel frame lines the client area: each edge differs from the
        # dialog's face a few pixels inside it.
        left, top, width, height = prefix.session.geometry(dialog)
        for edge, inside in (((left, top + 44), (left + 6, top + 44)),
                             ((left + width - 1, top + 44), (left + width - 7, top + 44)),
                             ((left + 108, top), (left + 108, top + 6)),
                             ((left + 108, top + height - 1), (left + 108, top + height - 7))):
            check(pixel(prefix.session, *edge) != pixel(prefix.session, *inside),
                  f"no frame at {edge}: {pixel(prefix.session, *edge)} as inside it")
        prefix.session.key(dialog, "Escape")
        holds("the dialog staying open after Escape", lambda: dialog in cancelled.windows())
        prefix.session.key(dialog, "alt+n")
        prefix.session.key(dialog, "alt+F4")
        cancelled.gone(dialog)
        cancelled.exit_by_ctrl_x()
        check(cancelled.settings()["Start"] == ahead, f"Start={cancelled.settings()['Start']}")
    finally:
        cancelled.stop()

    confirmed = WindowsProgram(prefix, exe, os.path.join(folder, "ok"), settings(Start=ahead))
    try:
        confirmed.line()
        dialog = open_dialog(confirmed)
        prefix.session.key(dialog, "alt+n")
        clicked = now()
        prefix.session.key(dialog, "Return")
        confirmed.gone(dialog)
        confirmed.exit_by_ctrl_x()
        start = datetime.datetime.strptime(confirmed.settings()["Start"], "%Y/%m/%d %H:%M:%S")
        check(near((start - clicked).total_seconds(), 0, 3), f"Start={start}, Now at {clicked}")
    finally:
        confirmed.stop()


@case
def case_outside_close(prefix, exe, folder):
    """A close from the window manager raises CloseRequested: the program
    ends and writes a settings file with the fifteen keys."""
    program = WindowsProgram(prefix, exe, folder)
    try:
        program.line()
        program.key("alt+F4")
        code = program.exited()
        check(code == 0, f"exit code {code}")
        # TrayIcon stays at its default and so is not written.
        check(set(program.settings()) == set(DEFAULTS) - {"TrayIcon"},
              f"keys {sorted(program.settings())}")
    finally:
        program.stop()


@case
def case_save_error(prefix, exe, folder):
    """A settings file that cannot be written (here a folder in its place) is
    reported in an error box at the quit, and the program still ends."""
    os.makedirs(os.path.join(folder, "Morvane.ini"))
    program = WindowsProgram(prefix, exe, folder, args=("90",))
    try:
        program.line()
        before = program.windows()
        # Without a settings file the tray icon shows, and then Wine gives the
        # line no keys: the window manager's close quits as well.
        program.key("alt+F4")
        error, texts = program.box(before, "Morvane")
        check(any(t.endswith("Morvane.ini に書き込めません.") for t in texts),
              f"the error box says {texts}")
        check(program.proc.poll() is None, "the program ended before the error box was closed")
        prefix.session.key(error, "Return")
        code = program.exited()
        check(code == 0, f"exit code {code}")
    finally:
        program.stop()


@case
def case_colour(prefix, exe, folder):
    """The line shows its colour setting (0x00BBGGRR: 0x00FF8000 is
    RGB 0, 128, 255). Ctrl+O opens the system's colour chooser; Escape
    cancels it and the colour stays."""
    program = WindowsProgram(prefix, exe, folder, settings(Color=0x00FF8000, Top=200, Height=6))
    try:
        program.line()
        x = prefix.session.work_area_now()[0] + 10
        poll("the line in its colour", lambda: pixel(prefix.session, x, 203) == "#0080FF")
        before = program.windows()
        program.key("ctrl+o")
        chooser = program.new_window(before)
        prefix.session.key(chooser, "Escape")
        program.gone(chooser)
        program.exit_by_ctrl_x()
        check(program.settings()["Color"] == str(0x00FF8000),
              f"Color={program.settings()['Color']}")
    finally:
        program.stop()


@case
def case_help(prefix, exe, folder):
    """Ctrl+H opens Morvane20.txt beside the program with the desktop's viewer
    (Notepad); without the file the program says so in a message box."""
    present = os.path.join(folder, "present")
    os.makedirs(present)
    with open(os.path.join(present, "Morvane20.txt"), "w") as f:
        f.write("help\r\n")
    program = WindowsProgram(prefix, exe, present, settings())
    try:
        program.line()
        program.key("ctrl+h")
        viewer = poll("Notepad with the help file", lambda: prefix.session.run(
            "xdotool", "search", "--onlyvisible", "--name", "^Morvane20.txt - Notepad$",
            check_result=False).split())
        prefix.session.key(int(viewer[0]), "alt+F4")
        program.exit_by_ctrl_x()
    finally:
        program.stop()

    program = WindowsProgram(prefix, exe, os.path.join(folder, "missing"), settings())
    try:
        program.line()
        before = program.windows()
        program.key("ctrl+h")
        message, texts = program.box(before, "Morvane")
        check(any(t.endswith('Morvane20.txt" is nothing.') for t in texts),
              f"the help message says {texts}")
        prefix.session.key(message, "Return")
        program.gone(message)
        program.exit_by_ctrl_x()
    finally:
        program.stop()


@case
def case_settings_locations(prefix, exe, folder):
    """Unzipped into a folder its user can write to, the program keeps its
    settings beside itself; in one its user cannot write to (Program Files,
    for an ordinary user) it keeps them in %APPDATA%\\Morvane."""
    portable = WindowsProgram(prefix, exe, os.path.join(folder, "portable"), settings())
    try:
        portable.line()
        portable.key("ctrl+e")
        portable.exit_by_ctrl_x()
        check(portable.settings()["EndlessTrue"] == "0", f"beside: {portable.settings()}")
        check(not prefix.user_settings(), f"settings in {prefix.user_settings()}")
    finally:
        portable.stop()

    # Root writes into any folder; an ordinary user runs the installed copy.
    os.chmod(os.path.dirname(folder), 0o755)
    user = WinePrefix(prefix.session, os.path.join(folder, "user"), ordinary_user=True)
    try:
        # The tray icon off, as in the other cases; the user's own file.
        for home in glob.glob(os.path.join(user.users, "*", "AppData", "Roaming")):
            if os.path.basename(os.path.dirname(os.path.dirname(home))) == "Public":
                continue
            owner = os.stat(home)
            os.makedirs(os.path.join(home, "Morvane"))
            ini = os.path.join(home, "Morvane", "Morvane.ini")
            write_settings(ini, {"TrayIcon": "0"})
            for path in (os.path.dirname(ini), ini):
                os.chown(path, owner.st_uid, owner.st_gid)
        installed = WindowsProgram(user, exe, os.path.join(folder, "installed"), read_only=True)
        try:
            installed.line()
            installed.key("ctrl+e")
            installed.exit_by_ctrl_x()  # an error box would hold the program open
        finally:
            installed.stop()
    finally:
        user.close()
    check(not os.path.exists(installed.ini), "settings beside the read-only program")
    found = user.user_settings()
    check(len(found) == 1, f"settings in %APPDATA%: {found}")
    check(read_settings(found[0])["EndlessTrue"] == "0", f"{found[0]}: {read_settings(found[0])}")


@case
def case_line_look(prefix, exe, folder):
    """The line is above other windows and has no frame, as on Linux."""
    program = WindowsProgram(prefix, exe, folder, settings(Top=200, Height=3))
    try:
        line = program.line()
        program.line_geometry(lambda g: g[1] == 200 and g[2] > 40)
        check("_NET_WM_STATE_ABOVE" in prefix.session.net_wm_state(line), "not on top")
        extents = prefix.session.run("xprop", "-id", str(line), "_NET_FRAME_EXTENTS")
        check("=" not in extents or set(re.findall(r"\d+", extents.split("=")[1])) == {"0"},
              f"a frame: {extents}")
        program.exit_by_ctrl_x()
    finally:
        program.stop()


@case
def case_end_message_text(prefix, exe, folder):
    """Ctrl+M switches the end message on and asks for its text with the
    stored one selected; the changed Japanese text reaches the file in
    CP932, and every other byte of the file stays."""
    keys = settings(Start=text(now() - datetime.timedelta(seconds=10)), EndlessTrue=0)
    original = ("\r\n".join(["[Morvane]"] + [f"{k}={v}" for k, v in keys.items()]) +
                "\r\n").encode("cp932")
    program = WindowsProgram(prefix, exe, folder, settings_bytes=original)
    try:
        program.line()
        before = program.windows()
        program.key("ctrl+m")
        prompt, texts = program.box(before, "終了時メッセージ")
        check(DEFAULTS["DialogMessage"] in texts, f"the prompt offers {texts}")
        prefix.session.key(prompt, "End", "BackSpace")
        prefix.session.type_text(prompt, "!")
        prefix.session.key(prompt, "Return")
        program.gone(prompt)
        program.exit_by_ctrl_x()
        expected = original.replace(b"DialogMessageTrue=0\r\n", b"DialogMessageTrue=1\r\n")
        expected = expected.replace(("DialogMessage=時間がきました、お次は？").encode("cp932"),
                                    ("DialogMessage=時間がきました、お次は!").encode("cp932"))
        written = program.settings_bytes()
        check(written == expected, f"file written as {written!r}, expected {expected!r}")
    finally:
        program.stop()


@case
def case_session_end(prefix, exe, folder):
    """The end of the Windows session (wineboot --end-session sends
    WM_QUERYENDSESSION, then WM_ENDSESSION) saves the settings and ends the
    program. Last, since it ends the session's other programs too."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(Top=200, Height=6))
    try:
        program.line()
        program.key("ctrl+z")
        program.line_geometry(lambda g: g[2] == 1 and g[3] > 40)
        prefix.run("wineboot", "--end-session")
        code = program.exited()
        check(code == 0, f"exit code {code}")
        check(program.settings()["HorizontalTrue"] == "0",
              f"HorizontalTrue={program.settings()['HorizontalTrue']}")
    finally:
        program.stop()


def call(prefix, program, *args):
    """Runs Morvane.exe as a command line for the running copy: the exit code,
    and what it wrote to the standard output and error it was given (files,
    since Wine's services outlive the command and would hold pipes open)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run([*prefix.launcher, "wine", program.path, *args], cwd=os.path.dirname(program.path),
                              env=prefix.env, stdout=out, stderr=err, timeout=60).returncode
        out.seek(0)
        err.seek(0)
        return code, out.read().decode(), err.read().decode()


@case
def case_remote(prefix, exe, folder):
    """Commands from the command line reach the running Morvane.exe of the
    same settings file by WM_COPYDATA, and the answer comes back the same way."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(EndlessTrue=0))
    try:
        program.line()
        width = program.session.work_area[2]
        program.line_geometry(lambda g: near(g[2], width // 2, 2))
        code, out, err = call(prefix, program, "--status")
        check(code == 0 and re.fullmatch(r"残り 1?\d:\d\d:\d\d（.+ 終了）\r?\n", out),
              f"--status: {code} {out!r} {err!r}")
        code, out, err = call(prefix, program, "--status", "--json")
        status = json.loads(out)
        check(code == 0 and status["class"] == "running" and near(status["percentage"], 50, 1),
              f"--status --json: {code} {out!r} {err!r}")
        code, out, err = call(prefix, program, "--period", "0")
        check(code == 2 and "'--period 0'" in err and "usage: Morvane" in err,
              f"--period 0: {code} {out!r} {err!r}")
        code, out, err = call(prefix, program, "--restart")
        check((code, out, err) == (0, "", ""), f"--restart: {code} {out!r} {err!r}")
        program.line_geometry(lambda g: g[2] >= width - 1, timeout=5)
        code, out, err = call(prefix, program, "--quit")
        check(code == 0, f"--quit: {code} {err!r}")
        check(program.exited() == 0, f"exit code {program.proc.returncode}")
        saved = datetime.datetime.strptime(program.settings()["Start"], "%Y/%m/%d %H:%M:%S")
        check(abs((saved - now()).total_seconds()) < 60, f"saved Start={saved}")
        code, out, err = call(prefix, program, "--status")
        check(code == 3 and "no running copy" in err, f"--status after --quit: {code} {err!r}")
    finally:
        program.stop()


@case
def case_remote_follow(prefix, exe, folder):
    """`Morvane.exe --status --follow` hears the line at once and as each
    second begins, pushed to its window by the line, a restart at once, and
    exits 0 when the line quits."""
    program = WindowsProgram(prefix, exe, folder, half_day_left(EndlessTrue=0))
    with tempfile.NamedTemporaryFile(dir=folder, delete=False) as out_file, \
            tempfile.TemporaryFile() as err:
        follower = None
        try:
            program.line()

            def heard():
                with open(out_file.name, "rb") as f:
                    return [line for line in f.read().decode().splitlines() if line]
            # A file, as for call(): Wine's services would hold a pipe open.
            follower = subprocess.Popen([*prefix.launcher, "wine", program.path, "--status",
                                         "--follow", "--json"], cwd=folder, env=prefix.env,
                                        stdout=out_file, stderr=err)
            lines = poll("four lines", lambda: (lambda h: h if len(h) >= 4 else None)(heard()),
                         timeout=15)
            texts = [json.loads(line)["text"] for line in lines[:4]]
            check(len(set(texts)) == 4, f"four seconds counted down: {texts}")
            code, out, err_text = call(prefix, program, "--restart")
            check(code == 0, f"--restart: {code} {err_text!r}")
            # Half the day was left; only the restart shows the whole of it.
            poll("the restart's line",
                 lambda: any(json.loads(line)["percentage"] == 100 for line in heard()),
                 timeout=2, interval=0.05)
            code, out, err_text = call(prefix, program, "--quit")
            check(code == 0 and program.exited() == 0, f"--quit: {code} {err_text!r}")
            poll("the follower to end", lambda: follower.poll() is not None, timeout=15)
            err.seek(0)
            check(follower.returncode == 0, f"follower: {follower.returncode} {err.read()!r}")
            code, out, err_text = call(prefix, program, "--status", "--follow")
            check(code == 3 and "no running copy" in err_text, f"{code} {err_text!r}")
        finally:
            if follower and follower.poll() is None:
                follower.kill()
                follower.wait()
            program.stop()


@case
def case_remote_no_reflection(prefix, exe, folder):
    """A command that names the line's own command window for its answer,
    and two lines named as each other's callers: refused at once, nothing
    runs, nothing bounces back and forth; both lines go on answering."""
    lines = [WindowsProgram(prefix, exe, os.path.join(folder, name), half_day_left())
             for name in ("one", "two")]
    try:
        for line in lines:
            line.line()
        sender = os.path.join(folder, "copydata_sender.exe")
        build_tool(sender, "copydata_sender.cpp")
        for mode in ("self", "cross"):
            with tempfile.TemporaryFile() as out:
                subprocess.run([*prefix.launcher, "wine", sender, mode], env=prefix.env,
                               stdout=out, stderr=subprocess.DEVNULL, timeout=60, check=True)
                out.seek(0)
                sent = [json.loads(line) for line in out.read().decode().splitlines() if line]
            check(len(sent) == 2 and all(s["returned"] and s["result"] == 0 for s in sent),
                  f"{mode}: {sent}")
        for line in lines:
            check(line.proc.poll() is None, "a line ran the command")
            code, out, err = call(prefix, line, "--status")
            check(code == 0 and out.startswith("残り "), f"--status: {code} {out!r} {err!r}")
    finally:
        for line in lines:
            line.stop()


@case
def case_named_timers(prefix, exe, folder):
    """Two named timers beside the program's own, from one Morvane.exe: each
    reached by its name (in any case, as Windows finds its file), listed,
    driven on its own, and saving its own file beside the program."""
    own = WindowsProgram(prefix, exe, folder, half_day_left(EndlessTrue=0))
    named = {name: subprocess.Popen([*prefix.launcher, "wine", own.path, "--name", name, *args],
                                    cwd=folder, env=prefix.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
             for name, args in (("tea", ("180",)), ("coffee", ("--period", "600")))}

    def listed():
        code, out, err = call(prefix, own, "--list", "--json")
        check(code == 0, f"--list --json: {code} {out!r} {err!r}")
        return {timer["name"]: timer["period"] for timer in json.loads(out)}

    try:
        own.line()
        for name, proc in named.items():
            # The name shows where the title shows: the taskbar button's window.
            poll(f"the {name} timer's window",
                 lambda p=proc, n=name: own.session.visible_windows(p.pid, f"^{n}$"), timeout=15)
        periods = {"Morvane": 86400, "tea": 180, "coffee": 600}
        poll("three timers listed", lambda: listed() == periods, timeout=15)
        code, out, err = call(prefix, own, "--list")
        check(code == 0 and [line.split(": ")[0] for line in out.splitlines()] ==
              ["Morvane", "coffee", "tea"], f"--list: {code} {out!r} {err!r}")
        code, out, err = call(prefix, own, "--name", "TEA", "--status", "--json")
        check(code == 0 and json.loads(out)["name"] == "tea",
              f"TEA.ini is tea.ini on Windows: {code} {out!r} {err!r}")

        code, out, err = call(prefix, own, "--name", "tea", "--period", "90")
        check((code, out, err) == (0, "", ""), f"--name tea --period 90: {code} {out!r} {err!r}")
        periods["tea"] = 90
        check(listed() == periods, f"after tea's --period: {listed()}")
        code, out, err = call(prefix, own, "--name", "../evil", "60")
        check(code == 2 and "'--name ../evil'" in err and "usage: Morvane" in err,
              f"--name ../evil: {code} {out!r} {err!r}")
        for name in ("coffee", "tea"):
            code, _, err = call(prefix, own, "--name", name, "--quit")
            check(code == 0, f"{name} --quit: {code} {err!r}")
            poll(f"the {name} timer to end", lambda p=named[name]: p.poll() is not None, timeout=15)
        code, _, err = call(prefix, own, "--quit")
        check(code == 0 and own.exited() == 0, f"--quit: {code} {err!r}")
        saved = {name: read_settings(os.path.join(folder, f"{name}.ini"))["Timer"]
                 for name in periods}
        check(saved == {name: str(period) for name, period in periods.items()}, f"saved {saved}")
        check(not os.path.exists(os.path.join(os.path.dirname(folder), "evil.ini")),
              "a bad name wrote outside the folder")
        code, out, err = call(prefix, own, "--list", "--json")
        check((code, out.strip()) == (0, "[]"), f"--list --json of no timer: {code} {out!r}")
    finally:
        own.stop()
        for proc in named.values():
            if proc.poll() is None:
                proc.kill()
                proc.wait()


# ---- running ----

def windows_program(args):
    """The program to test, cross-built when none is given."""
    exe = args.exe or os.environ.get("MORVANE_WINDOWS_EXE")
    if exe:
        return exe
    subprocess.run([os.path.join(ROOT, "scripts", "build-windows.sh")], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build-win", "Morvane.exe")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe")
    parser.add_argument("--case", action="append", choices=sorted(CASES))
    args = parser.parse_args()
    missing = missing_tools() + missing_wine_tools()
    missing += [MINGW] if shutil.which(MINGW) is None else []
    if missing:
        return unavailable(missing)
    program = windows_program(args)
    workdir = make_workdir()
    # A copy, so that a build running meanwhile cannot change the program
    # under test.
    exe = shutil.copy2(program, os.path.join(workdir, "Morvane.exe"))
    failed = []
    began = time.monotonic()
    try:
        with XSession(workdir, taskbar_at_top=True) as session:
            prefix = WinePrefix(session, workdir)
            try:
                for name in args.case or CASES:
                    t0 = time.monotonic()
                    try:
                        CASES[name](prefix, exe, os.path.join(workdir, "case-" + name))
                        print(f"PASS {name} ({time.monotonic() - t0:.1f} s)", flush=True)
                    except Exception:  # noqa: BLE001 - report every case
                        failed.append(name)
                        print(f"FAIL {name}:\n{traceback.format_exc()}", flush=True)
            finally:
                prefix.close()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"{len(failed)} failed of {len(args.case or CASES)} in "
          f"{time.monotonic() - began:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
