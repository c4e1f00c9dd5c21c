#!/usr/bin/env python3
"""Soak: long random key streams through velmora2-replay on the scripted host.

Every key name of the script language, typed text, waits from a millisecond to
a virtual day, in both layouts with and without a password; each stream ends
with a break, so each run must end with exit code 255. For each length the
peak RSS of the run is printed beside that of the same tool holding the same
script without running it (--no-display ends the program at once), so what
the program itself keeps is the difference.

usage: soak.py REPLAY_TOOL KEYS[,KEYS...] [--seed N]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

PASSWORD = "Heslo1"
SCRAMBLE_OFFSET = 1  # the build's default; the password file is made with it

# Every key name of the script language but the four that answer the exit
# question with "A": "a", "A", F7 (scan code 65) and Ctrl+F4 (97).
LETTERS = [chr(c) for c in range(ord("b"), ord("z") + 1)] + \
    [chr(c) for c in range(ord("B"), ord("Z") + 1)]
PRINTABLE = LETTERS + list("0123456789+-*/.,;'[]=`\\!@#$%^&()_{}|:\"<>?~")
NAMED = ["Space", "Enter", "Esc", "Backspace", "Tab", "Shift+Tab", "Up", "Down", "Left",
         "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"]
FUNCTION = [f"{mod}F{n}" for mod in ("", "Shift+", "Ctrl+", "Alt+") for n in range(1, 13)
            if f"{mod}F{n}" not in ("F7", "Ctrl+F4")]
CTRL_CURSOR = [f"Ctrl+{name}" for name in ("Up", "Down", "Left", "Right", "Home", "End",
                                            "PgUp", "PgDn", "Ins", "Del")]
CTRL_ALT = [f"{mod}{chr(c)}" for mod in ("Ctrl+", "Alt+") for c in range(ord("A"), ord("Z") + 1)]
ALT_DIGITS = [f"Alt+{d}" for d in range(10)]
KEY_NAMES = PRINTABLE + NAMED + FUNCTION + CTRL_CURSOR + CTRL_ALT + ALT_DIGITS

# Menu keys weighted up, so the stream walks every screen and not only the
# main menu: submenu, boxes, exit question (left again with "N").
MENU_KEYS = ["i", "I", "Enter", "Esc", "Left", "Right", "Up", "Down", "o", "O", "F10", "u",
             "U", "n", "N"]


def wait_word(rng):
    # A virtual hour costs the program 3600 clock redraws: long waits are rare.
    roll = rng.random()
    if roll < 0.97:
        return f"wait:{rng.randint(1, 2000)}"
    if roll < 0.999:
        return f"wait:{rng.randint(2000, 600_000)}"
    return f"wait:{rng.randint(600_000, 86_400_000)}"


def stream(rng, keys, with_password):
    words = []
    if with_password:
        words += ["wait:1000", f"type:{PASSWORD}", "Enter"]
    for _ in range(keys):
        roll = rng.random()
        if roll < 0.05:
            words.append(wait_word(rng))
        words.append(rng.choice(MENU_KEYS) if roll < 0.5 else rng.choice(KEY_NAMES))
    words.append("Break")
    return "\n".join(words) + "\n"


def run(tool, directory, script_path, no_display):
    args = [tool, "--dir", directory, "--out", os.path.join(directory, "out"),
            "--script", script_path]
    if no_display:
        args.append("--no-display")
    # The held run's warning of the keys it left over is expected: not shown.
    quiet = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0)
             for fd in ((1, 2) if no_display else (1,))]
    pid = os.posix_spawn(tool, args, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss


def make_directory(root, log_on, with_password):
    directory = tempfile.mkdtemp(dir=root)
    os.makedirs(os.path.join(directory, "ZAZNAMY"))
    for i in range(40):
        with open(os.path.join(directory, "ZAZNAMY", f"zapis {i}.txt"), "w") as record:
            record.write("zaznam\r\n")
    stored = "".join(chr(ord(c) + SCRAMBLE_OFFSET) for c in PASSWORD) if with_password else ""
    with open(os.path.join(directory, "velmora2.cfg"), "wb") as config:
        config.write(f"{stored}\r\n{'TRUE' if log_on else 'FALSE'}\r\n".encode())
    return directory


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("keys")
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    failed = False
    print(f"{'keys':>9} {'layout':<8} {'password':<8} {'exit':>4} {'peak RSS':>10} "
          f"{'script only':>12} {'program':>9}")
    with tempfile.TemporaryDirectory() as root:
        for keys in (int(k) for k in options.keys.split(",")):
            for log_on, with_password in ((True, True), (False, False), (True, False),
                                          (False, True)):
                directory = make_directory(root, log_on, with_password)
                script_path = os.path.join(directory, "script")
                with open(script_path, "w") as script:
                    script.write(stream(rng, keys, with_password))
                code, peak_kb = run(options.tool, directory, script_path, False)
                code_held, held_kb = run(options.tool, directory, script_path, True)
                ok = code == 255 and code_held == 2
                failed |= not ok
                print(f"{keys:>9} {'log' if log_on else 'listing':<8} "
                      f"{'yes' if with_password else 'no':<8} {code:>4} {peak_kb / 1024:>8.1f}MB "
                      f"{held_kb / 1024:>10.1f}MB {(peak_kb - held_kb) / 1024:>+7.1f}MB"
                      f"{'' if ok else '   FAILED'}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
