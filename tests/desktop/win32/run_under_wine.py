"""Runs a Windows test program under Wine on an X server of its own, since
Wine's windows need a display, and passes on the program's arguments and exit
code. The server has a window manager: without one, Wine waits two seconds
for each window it hides to be withdrawn. The Wine prefix lives beside the
program: made at the first run, which takes a while, and kept for the next."""

import os
import shutil
import subprocess
import sys
import tempfile

from harness.xsession import XSession, unavailable

TOOLS = ("Xvfb", "wine", "wineboot", "wineserver")


def main():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        return unavailable(missing)
    program = os.path.abspath(sys.argv[1])
    folder = os.path.dirname(program)
    with tempfile.TemporaryDirectory() as workdir, \
            XSession(workdir) as session:
        env = dict(session.env, WINEPREFIX=os.path.join(folder, "wineprefix"),
                   HOME=os.path.join(folder, "wine-home"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        os.makedirs(env["HOME"], exist_ok=True)
        try:
            if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
                subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=300,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return subprocess.run(["wine", program, *sys.argv[2:]], env=env,
                                  timeout=120).returncode
        finally:
            # Every process of this prefix, and only of this one.
            for action in ("-k", "-w"):
                subprocess.run(["wineserver", action], env=env, timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
