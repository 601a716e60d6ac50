#!/usr/bin/env python3
"""End-to-end cases of the settings file under real ownership: the real
program run as an unprivileged user (nobody) on files and folders of root or
its own, checked from outside (the error box, the file's bytes, owner and inode).
Making files of another user takes root, as in CI.

    PYTHONPATH=tests/e2e tests/e2e/linux/settings_e2e.py --program build/Morvane \
        --case locked-folder
"""

import argparse
import os
import subprocess
import sys
from datetime import datetime

from harness.xsession import (Program, XSession, check, copy_program, missing_tools,
                              read_settings, run_case, unavailable, write_settings)

NOBODY = 65534
CASES = {}


def case(function):
    CASES[function.__name__.removeprefix("case_").replace("_", "-")] = function
    return function


def settings(**changes):
    values = dict(Start=datetime.now().strftime("%Y/%m/%d %H:%M:%S"), Timer=3600,
                  HorizontalTrue=1, VectorTrue=1, DialogMessageTrue=0,
                  DialogMessage="時間がきました、お次は？", Width=1, Height=1, Top=100, Left=100,
                  EndlessTrue=0, EndlessCounter=0, ContinueTrue=1, Color=255, IconTrue=1)
    values.update(changes)
    return values


class ProgramAsNobody(Program):
    """The program copied into a folder of root's, started as nobody."""

    def __init__(self, session, program, folder, args=()):
        self.session = session
        self.folder = folder
        self.path = os.path.join(folder, "Morvane")
        copy_program(program, self.path)
        self.ini = os.path.join(folder, "Morvane.ini")
        home = os.path.join(os.path.dirname(folder), "home")
        os.makedirs(home, mode=0o700)
        os.chown(home, NOBODY, NOBODY)
        env = dict(session.env, HOME=home, XDG_RUNTIME_DIR=home)
        self.stderr_path = os.path.join(home, "stderr.log")
        with open(self.stderr_path, "w") as stderr:
            self.proc = subprocess.Popen([self.path, *args], cwd=home, env=env, user=NOBODY,
                                         group=NOBODY, extra_groups=[],
                                         stdout=subprocess.DEVNULL, stderr=stderr)
        self.window = None


def file_state(path):
    info = os.stat(path)
    with open(path, "rb") as f:
        return {"bytes": f.read(), "inode": info.st_ino, "owner": info.st_uid,
                "mode": info.st_mode & 0o7777}


def others_beside(path):
    """Files beside the settings file other than the program and its Qt part: a
    temporary file left?"""
    folder = os.path.dirname(path)
    return sorted(set(os.listdir(folder)) - {"Morvane", "morvane-line.so", "Morvane.ini"})


def prepare(workdir, folder_mode, file_mode, owner=0):
    """A folder and a settings file of the owner's (root's), with these modes."""
    os.chmod(workdir, 0o755)
    folder = os.path.join(workdir, "program")
    os.makedirs(folder)
    ini = os.path.join(folder, "Morvane.ini")
    write_settings(ini, settings(Timer=3600))
    for path, mode in ((ini, file_mode), (folder, folder_mode)):
        os.chown(path, owner, owner)
        os.chmod(path, mode)
    return folder, ini


def quit_with_error_box(x, p):
    """Ctrl+X shows the error box; Return closes it and the program ends."""
    p.line()
    box = p.key_for_window("ctrl+x", name="^Morvane$")
    check(p.proc.poll() is None, "the program ended before the error was shown")
    x.key(box, "Return")
    code = p.exited()
    check(code == 0, f"exit code {code}: {p.stderr()}")


@case
def case_locked_folder(program, workdir):
    """A file nobody may write, in a folder nobody may not: the period from
    the command line is saved at the quit, in place, without an error box."""
    folder, ini = prepare(workdir, 0o755, 0o666)
    before = file_state(ini)
    with XSession(workdir) as x:
        p = ProgramAsNobody(x, program, folder, args=("90",))
        try:
            p.line()
            p.exit_by_ctrl_x()
        finally:
            p.stop()
    after = file_state(ini)
    check(read_settings(ini)["Timer"] == "90", f"Timer={read_settings(ini)['Timer']}")
    check(after["bytes"] == before["bytes"].replace(b"Timer=3600", b"Timer=90"),
          f"other bytes changed: {after['bytes']!r}")
    check((after["inode"], after["owner"], after["mode"]) ==
          (before["inode"], before["owner"], before["mode"]),
          f"file {after} was {before}")
    check(not others_beside(ini), f"left beside the file: {others_beside(ini)}")


@case
def case_unreadable_values(program, workdir):
    """Values that do not read as their type (an integer, a flag, nothing)
    are written at the quit with what the program ran with; values that do
    read, in whatever form, stay as they were, and so does every other byte."""
    folder, ini = prepare(workdir, 0o755, 0o644, owner=NOBODY)
    write_settings(ini, settings(Timer="42s", DialogMessageTrue="yes", Width="4.5", Height="",
                                 EndlessTrue=5, Top="+300"))
    before = file_state(ini)["bytes"]
    with XSession(workdir) as x:
        p = ProgramAsNobody(x, program, folder)
        try:
            p.line()
            p.exit_by_ctrl_x()
        finally:
            p.stop()
    expected = before
    for old, new in ((b"Timer=42s", b"Timer=3600"),
                     (b"DialogMessageTrue=yes", b"DialogMessageTrue=0"),
                     (b"Width=4.5", b"Width=1"),
                     (b"Height=\r", b"Height=1\r")):
        expected = expected.replace(old, new)
    after = file_state(ini)["bytes"]
    check(after == expected, f"saved {after!r}, expected {expected!r}")


def refused_and_untouched(program, workdir, folder, ini):
    """Nobody's quit shows the error box, and the file stays as it was
    (owner, inode and bytes) with nothing left beside it."""
    before = file_state(ini)
    with XSession(workdir) as x:
        p = ProgramAsNobody(x, program, folder, args=("90",))
        try:
            quit_with_error_box(x, p)
        finally:
            p.stop()
    check(file_state(ini) == before, f"the file changed: {file_state(ini)} was {before}")
    check(not others_beside(ini), f"left beside the file: {others_beside(ini)}")


@case
def case_foreign_file(program, workdir):
    """A 0644 file of root's in a folder anyone may write: nobody's quit shows
    the error box with the file's path, and the file stays as it was (owner,
    inode and bytes), however easily the folder would take a new one."""
    folder, ini = prepare(workdir, 0o777, 0o644)
    refused_and_untouched(program, workdir, folder, ini)


@case
def case_read_only(program, workdir):
    """The user's own settings file made read-only (0444) in the user's own
    folder: the quit shows the error box and the file stays as it was."""
    folder, ini = prepare(workdir, 0o755, 0o444, owner=NOBODY)
    refused_and_untouched(program, workdir, folder, ini)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    options = parser.parse_args()
    missing = missing_tools()
    if missing:
        return unavailable(missing)
    if os.geteuid() != 0:
        return unavailable(["root, to make files of another user"])
    program = os.path.abspath(options.program)
    return run_case(options.case, lambda workdir: CASES[options.case](program, workdir))


if __name__ == "__main__":
    sys.exit(main())
