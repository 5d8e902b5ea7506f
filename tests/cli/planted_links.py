# SPDX-License-Identifier: MIT
"""A symbolic link another user planted in a shared sticky folder (as /tmp) is
never written through: uid 65534 links shared/shot.png to a file of uid 1234,
and `process -o shared/shot.png`, run by 1234 and by root, exits 1 with a
message naming the link and leaves the file as it was (its bytes, its owner);
a planted link to a missing file makes no file. The user's own link in the
same folder is written through.

Usage: planted_links.py QUILLON"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
USER, OTHER = 1234, 65534


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def as_user(uid, args, env=None):
    return subprocess.run(args, user=uid, group=uid, extra_groups=[], env=env,
                          capture_output=True, check=False)


def main():
    if os.geteuid() != 0:
        print("skipped: planting other users' links needs root")
        return SKIP
    tmp = tempfile.mkdtemp(prefix="quillon-links-")
    try:
        os.chmod(tmp, 0o755)
        # A copy the other users can run, wherever the build lies (a clone in
        # root's home is out of their reach).
        quillon = os.path.join(tmp, "quillon")
        shutil.copy2(sys.argv[1], quillon)
        os.chmod(quillon, 0o755)
        home = os.path.join(tmp, "home")
        shared = os.path.join(tmp, "shared")
        os.mkdir(home)
        os.mkdir(shared)
        os.chown(home, USER, USER)
        os.chmod(shared, 0o1777)
        source = os.path.join(tmp, "in.bmp")
        subprocess.run(["convert", "rose:", source], check=True)
        os.chmod(source, 0o644)
        victim = os.path.join(home, "work.png")
        with open(victim, "wb") as f:
            f.write(b"the user's own work")
        os.chown(victim, USER, USER)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local/share"), "LANG": "C.UTF-8"}

        planted = os.path.join(shared, "shot.png")
        dangling = os.path.join(shared, "new.png")
        missing = os.path.join(home, "missing.png")
        for link, target in ((planted, victim), (dangling, missing)):
            made = as_user(OTHER, ["ln", "-s", target, link])
            if made.returncode != 0:
                fail(f"uid {OTHER} could not plant {link}: {made.stderr!r}")

        for runner in (USER, 0):
            for link in (planted, dangling):
                run = as_user(runner, [quillon, "process", source, "-o", link], env)
                err = run.stderr.decode()
                if run.returncode != 1 or "符号链接" not in err or link not in err:
                    fail(f"uid {runner}, -o {link}: status {run.returncode}, {err!r}")
                if len(err.strip().splitlines()) > 2:
                    fail(f"uid {runner}: a message of more than two lines: {err!r}")
            with open(victim, "rb") as f:
                if f.read() != b"the user's own work":
                    fail(f"uid {runner}: the planted link's target was written")
            st = os.stat(victim)
            if (st.st_uid, st.st_nlink) != (USER, 1):
                fail(f"uid {runner}: the target is now owned by {st.st_uid}")
            if os.path.lexists(missing):
                fail(f"uid {runner}: the dangling link made {missing}")
            if not os.path.islink(planted) or not os.path.islink(dangling):
                fail(f"uid {runner}: a planted link was replaced")

        # The user's own link there is the user's to use.
        own = os.path.join(shared, "mine.png")
        as_user(USER, ["ln", "-s", os.path.join(home, "mine.png"), own])
        run = as_user(USER, [quillon, "process", source, "-o", own], env)
        if run.returncode != 0 or not os.path.isfile(os.path.join(home, "mine.png")):
            fail(f"the user's own link: status {run.returncode}, {run.stderr!r}")
    finally:
        shutil.rmtree(tmp)
    print("ok")
    return 0


sys.exit(main())
