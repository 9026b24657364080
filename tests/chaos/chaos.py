#!/usr/bin/env python3
"""The chaos test: the real headless game against the real account server over TLS, through
bricks-faultproxy, with the game, the server and PostgreSQL killed or restarted at seeded moments.

Each run registers a player, plays a few starts of the game (shop rewards, a game to its end, a
skin bought when the player can afford one) while faults fire, then restores everything and lets
a clean start log in and send what is pending. The invariant, for coins and gems:

    server balance + device pending == earned - spent, from the game's own ledger

and every skin the device shows as owned is owned on the server and was paid for. Exit status 0
when every run holds, 1 when one does not (or could not be judged), 2 for bad arguments.

    chaos.py --bricks build/bricks --server build/server/bricks-account-server \\
             --proxy build/tools/faultproxy/bricks-faultproxy --store sqlite --runs 40
"""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

PASSWORD = "correct horse"
# Skins the script buys and what they cost (index, coins, gems), as the skins panel prices them.
SKINS = [(10, 0, 10), (1, 300, 0), (2, 300, 0)]
# The skin every player starts with and those that videos unlock: owned without a payment.
UNPAID_SKINS = {0, 4, 7, 12, 20, 24}
KINDS = ["server-kill", "server-stop", "pg-immediate", "pg-fast", "proxy-drop-all", "proxy-down",
         "game-kill"]


def click(name):
    return {"click": name}


def wait(s):
    return {"wait": s}


def settle(s=8):
    return {"settle": s}


# Set by SIGINT or SIGTERM: runs not begun are skipped, runs under way end at their next start.
STOP = threading.Event()


class Failure(Exception):
    """The run could not be set up or judged: not a violation, but not a pass either."""


class Postgres:
    """A throwaway cluster of the run's own (copied from a template), on a Unix socket."""
    bin = None
    template = None
    lock = threading.Lock()

    @classmethod
    def make_template(cls, root):
        dirs = sorted(d for d in os.listdir("/usr/lib/postgresql") if d.isdigit()) \
            if os.path.isdir("/usr/lib/postgresql") else []
        if not dirs:
            raise Failure("PostgreSQL is not installed (tools/packages.sh installs it)")
        cls.bin = f"/usr/lib/postgresql/{dirs[-1]}/bin"
        cls.template = os.path.join(root, "pg-template")
        if os.path.isdir(cls.template):
            return
        os.makedirs(cls.template)
        cls.own(cls.template)
        r = subprocess.run(cls.as_owner([f"{cls.bin}/initdb", "-D", cls.template, "-A", "trust",
                                         "-U", "bricks"]), capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure("initdb failed: " + r.stderr)

    @staticmethod
    def own(path):
        if os.getuid() == 0:
            shutil.chown(path, "postgres")

    @staticmethod
    def as_owner(cmd):
        return ["runuser", "-u", "postgres", "--"] + cmd if os.getuid() == 0 else cmd

    def __init__(self, run_dir):
        self.dir = os.path.join(run_dir, "pg")
        self.data = os.path.join(self.dir, "data")
        os.makedirs(self.dir)
        self.own(self.dir)
        subprocess.run(self.as_owner(["cp", "-a", self.template, self.data]), check=True)
        self.url = f"postgresql://bricks@/postgres?host={self.dir}"

    def ctl(self, *args):
        cmd = [f"{self.bin}/pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "log"), "-w"]
        cmd += list(args)
        return subprocess.run(self.as_owner(cmd), capture_output=True, text=True).returncode

    def start(self):
        opts = f"-k {self.dir} -c listen_addresses='' -c fsync=off -c max_connections=100"
        for _ in range(3):
            if self.ctl("-o", opts, "start") == 0:
                return
            time.sleep(0.3)
        raise Failure("the run's PostgreSQL did not start")

    def stop(self, mode="fast"):
        self.ctl("-m", mode, "stop")


class Run:
    def __init__(self, args, store, seed, root, cert_dir, faults):
        self.args = args
        self.store = store
        self.seed = seed
        self.faults = faults
        self.rng = random.Random(f"{store}-{seed}")
        self.dir = os.path.join(root, f"{store}-{seed}")
        os.makedirs(self.dir)
        os.chmod(self.dir, 0o755)
        self.cert = os.path.join(cert_dir, "cert.pem")
        self.key = os.path.join(cert_dir, "key.pem")
        self.data = os.path.join(self.dir, "data")
        self.ledger = os.path.join(self.dir, "ledger")
        self.email = f"p{seed}-{store}@example.com"
        self.server = None
        self.server_port = 0
        self.proxy = None
        self.proxy_port = 0
        self.pg = None
        self.pg_up = False
        self.game = None
        self.events = collections.Counter()
        self.lock = threading.Lock()
        self.sessions = 0
        self.stuck = 0
        self.durations = []
        self.notes = []

    # --- the parts --------------------------------------------------------------------------
    def start_server(self):
        port_file = os.path.join(self.dir, "server.port")
        for attempt in range(20):
            if os.path.exists(port_file):
                os.remove(port_file)
            db = self.pg.url if self.pg else os.path.join(self.dir, "accounts.db")
            log = open(os.path.join(self.dir, "server.log"), "a")
            self.server = subprocess.Popen(
                [self.args.server, "--cert", self.cert, "--key", self.key, "--db", db, "--port",
                 str(self.server_port), "--port-file", port_file, "--hash-ops", "1",
                 "--hash-memory-kib", "1024", "--threads", "16"],
                stdout=log, stderr=log)
            log.close()
            deadline = time.time() + 10
            while time.time() < deadline and self.server.poll() is None:
                if os.path.exists(port_file):
                    with open(port_file) as f:
                        text = f.read().strip()
                    if text:
                        self.server_port = int(text)
                        return
                time.sleep(0.02)
            self.stop_server(signal.SIGKILL)
            time.sleep(0.1 * (attempt + 1))  # the port may still be held by the old process
        raise Failure("the account server did not start")

    def stop_server(self, sig=signal.SIGTERM):
        if self.server and self.server.poll() is None:
            self.server.send_signal(sig)
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        self.server = None

    def start_proxy(self):
        port_file = os.path.join(self.dir, "proxy.port")
        self.proxy = subprocess.Popen(
            [self.args.proxy, "--target-port", str(self.server_port), "--port-file", port_file,
             "--seed", str(self.seed), "--rate", "0", "--log", os.path.join(self.dir, "proxy.log")],
            stdin=subprocess.PIPE, text=True)
        deadline = time.time() + 5
        while time.time() < deadline and not os.path.exists(port_file):
            time.sleep(0.01)
        if not os.path.exists(port_file):
            raise Failure("the fault proxy did not start")
        with open(port_file) as f:
            self.proxy_port = int(f.read())

    def proxy_command(self, line):
        try:
            self.proxy.stdin.write(line + "\n")
            self.proxy.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def game_run(self, script, name, autoplay=False, timeout=180):
        path = os.path.join(self.dir, f"{name}.jsonl")
        with open(path, "w") as f:
            for line in script:
                f.write(json.dumps(line) + "\n")
        dump = os.path.join(self.dir, f"{name}.json")
        cmd = [self.args.bricks, "--headless", "--scene", "2_Home", "--seed",
               str(self.rng.randrange(1 << 31)), "--data-dir", self.data, "--server-url",
               f"https://127.0.0.1:{self.proxy_port}", "--ca-file", self.cert,
               "--connect-timeout", "2", "--request-timeout", "4", "--script", path, "--dump",
               dump, "--ledger", self.ledger]
        if autoplay:
            cmd.append("--autoplay")
        t0 = time.time()
        with open(os.path.join(self.dir, f"{name}.log"), "w") as log:
            with self.lock:
                self.game = subprocess.Popen(cmd, stdout=log, stderr=log)
            deadline = time.time() + timeout
            while self.game.poll() is None and time.time() < deadline and not STOP.is_set():
                time.sleep(0.05)
            if self.game.poll() is None:
                self.game.kill()
                if not STOP.is_set():
                    self.events["game-hang"] += 1
            status = self.game.wait()
            with self.lock:
                self.game = None
        if STOP.is_set():
            raise Failure("stopped")
        self.sessions += 1
        self.durations.append(round(time.time() - t0, 2))
        if status == 2:
            with open(os.path.join(self.dir, f"{name}.log")) as log:
                text = log.read()
            # A screen the faults left in another state than the script expects (a login popup
            # over the home screen): the player gives up on this start.
            if "no active object named" not in text:
                raise Failure(f"{name}: the game refused its flags or script (see {name}.log)")
            self.stuck += 1
        try:
            with open(dump) as f:
                return status, json.load(f)
        except (OSError, ValueError):
            return status, None  # killed before its dump

    # --- the player -------------------------------------------------------------------------
    def register(self):
        s = [wait(0.5), click("GotoRigester"), wait(0.1)]
        for field, text in [("emailRegester", self.email), ("textNickInput", f"Player{self.seed}"),
                            ("passwordregestry", PASSWORD), ("passwordregestry1", PASSWORD)]:
            s += [click(field), {"text": text}]
        s += [click("Rigester"), settle(15), wait(0.5), settle(10), wait(0.3)]
        status, dump = self.game_run(s, "register")
        if not dump or dump["record"]["username"] != self.email or \
                dump["record"]["token"] != "set":
            raise Failure("the player could not register on a clean network")
        if dump["record"]["password"] != "set":
            raise Failure("no Secret Service: the password does not outlive a run "
                          "(run under tools/with-keyring.sh)")

    def session_script(self, plan):
        """One start of the game: the automatic login, then the player's errands."""
        # The ads manager is made at start, as the game's first screens do on a phone, so the
        # shop's free videos are offered from the first visit.
        s = [{"set": {"ADManager.chang": 0}}, wait(0.2), settle(10), wait(0.3)]
        coins, gems = plan["coins"], plan["gems"]
        for _ in range(coins):
            s += [click("btnShop"), wait(0.5), click("FreeCoin/btnFree"), wait(7), settle(6),
                  click("btnBack"), wait(0.5)]
        for _ in range(gems):
            s += [click("btnShop"), wait(0.5), click("FreeGem/btnFree"), wait(7), settle(6),
                  click("btnBack"), wait(0.5)]
        if plan["buy"] is not None:
            s += [click("btnBall"), wait(0.5), click(f"skin{plan['buy']}"), wait(0.5),
                  click("buttonOK"), settle(8), wait(0.5), click("btnBack"), wait(0.5)]
        if plan["play"]:
            s += [wait(0.2), settle(6), click("btnPlay"), {"wait": 1500}, click("btnNoThanks"),
                  wait(20), settle(8)]
        s += [settle(8), wait(0.5), {"quit": True}]
        return s

    def chaos(self, stop, kinds):
        try:
            self.strike(stop, kinds)
        except Failure as e:
            self.notes.append(f"a part did not come back during the chaos: {e}")

    def strike(self, stop, kinds):
        """Acts on the parts at seeded moments until `stop` is set."""
        times = sorted(self.rng.uniform(0.05, 1.0) for _ in kinds)
        t0 = time.time()
        for at, kind in zip(times, kinds):
            if stop.wait(max(0, at - (time.time() - t0))):
                return
            self.events[kind] += 1
            if kind in ("server-kill", "server-stop"):
                self.stop_server(signal.SIGKILL if kind == "server-kill" else signal.SIGTERM)
                stop.wait(self.rng.uniform(0, 1.5))
                self.start_server()
            elif kind in ("pg-immediate", "pg-fast"):
                self.pg.stop("immediate" if kind == "pg-immediate" else "fast")
                stop.wait(self.rng.uniform(0, 1.5))
                self.pg.start()
            elif kind == "proxy-drop-all":
                self.proxy_command("drop-all")
            elif kind == "proxy-down":
                self.proxy_command(f"down {self.rng.randint(200, 2000)}")
            elif kind == "game-kill":
                with self.lock:
                    if self.game and self.game.poll() is None:
                        self.game.kill()
                    else:
                        self.events[kind] -= 1  # the start had ended by itself

    def play(self):
        sessions = self.rng.randint(2, 4)
        have_coins = have_gems = 0
        owned = set()
        for i in range(sessions):
            plan = {"coins": self.rng.randint(0, 12), "gems": self.rng.randint(0, 4),
                    "play": self.rng.random() < 0.35, "buy": None}
            # The script cannot read the wallet, so it buys on what it has earned so far.
            have_coins += 19 * plan["coins"]
            have_gems += 3 * plan["gems"]
            for skin, coins, gems in SKINS:
                if skin not in owned and have_coins >= coins and have_gems >= gems:
                    plan["buy"] = skin
                    owned.add(skin)
                    have_coins -= coins
                    have_gems -= gems
                    break
            kinds = []
            if self.faults:
                self.proxy_command(f"rate {self.rng.choice([0.2, 0.35, 0.5])}")
                options = [k for k in KINDS if self.pg or not k.startswith("pg-")]
                kinds = [self.rng.choice(options) for _ in range(self.rng.randint(0, 3))]
            stop = threading.Event()
            chaos = threading.Thread(target=self.chaos, args=(stop, kinds))
            chaos.start()
            try:
                self.game_run(self.session_script(plan), f"session{i}", autoplay=plan["play"])
            finally:
                stop.set()
                chaos.join()

    def restore(self):
        self.proxy_command("rate 0")
        self.proxy_command("up")
        if self.pg:
            self.pg.start() if self.pg.ctl("status") != 0 else None
        self.stop_server()
        self.start_server()
        last = None
        for i in range(2):
            status, dump = self.game_run([wait(0.2), settle(20), wait(0.5), settle(20), wait(0.5),
                                          {"quit": True}], f"final{i}")
            if status != 0 or not dump:
                raise Failure(f"the final start ended with status {status}")
            last = dump
        return last

    # --- the judgement ----------------------------------------------------------------------
    def server_account(self):
        ctx = ssl.create_default_context(cafile=self.cert)
        body = json.dumps({"username": self.email, "password": PASSWORD}).encode()
        req = urllib.request.Request(f"https://127.0.0.1:{self.server_port}/api/tallyvest/login",
                                     data=body, headers={"Content-Type": "application/json"})
        for attempt in range(5):
            try:
                with urllib.request.urlopen(req, context=ctx, timeout=10) as r:
                    user = json.load(r)["user"]
                    bricks = user.get("bricks") or {}
                    return {"coins": bricks.get("coins", 0), "gems": bricks.get("gems", 0),
                            "skins": bricks.get("skins", "")}
            except (urllib.error.URLError, OSError, ValueError) as e:
                error = e
                time.sleep(0.5 * (attempt + 1))
        raise Failure(f"the server's balance could not be read: {error}")

    def read_ledger(self):
        """What the player earned and spent, and which skins were paid for, from the game's own
        ledger: one line per wallet change, "coin +19 reward", "coin -300 skin 1", "gem -3 icon 5"."""
        earned = {"coins": 0, "gems": 0}
        paid = set()
        if not os.path.exists(self.ledger):
            return earned, paid
        with open(self.ledger) as f:
            for n, line in enumerate(f, 1):
                words = line.split()
                if not words:
                    continue
                try:
                    what = {"coin": "coins", "gem": "gems"}[words[0]]
                    change = int(words[1])
                except (KeyError, IndexError, ValueError):
                    raise Failure(f"ledger line {n} cannot be read: {line.strip()[:80]}")
                earned[what] += change
                if len(words) >= 4 and words[2] == "skin" and change < 0:
                    skin = int(words[3])
                    paid.add(skin)
                    price = {s: c or g for s, c, g in SKINS}.get(skin)
                    if price is not None and -change != price:
                        self.notes.append(f"ledger line {n}: skin {skin} paid {-change}, "
                                          f"its price is {price}")
        return earned, paid

    def judge(self, final):
        record = final["record"]
        server = self.server_account()
        truth, paid = self.read_ledger()
        pending = {"coins": record["notsendcoin"], "gems": record["notsendgem"]}
        violations = []
        for what in ("coins", "gems"):
            if server[what] + pending[what] != truth[what]:
                violations.append(f"{what}: server {server[what]} + pending {pending[what]} != "
                                  f"earned - spent {truth[what]}")
        device_skins = record.get("Getskin", "")
        for i, ch in enumerate(device_skins):
            if ch != "1" or i == 0:
                continue
            if i >= len(server["skins"]) or server["skins"][i] != "1":
                violations.append(f"skin {i}: owned on the device, not on the server")
            elif i not in UNPAID_SKINS and i not in paid:
                violations.append(f"skin {i}: owned but never paid for")
        for i in paid:
            if i >= len(device_skins) or device_skins[i] != "1":
                violations.append(f"skin {i}: paid for but not owned on the device")
        judged = {"server": server, "pending": pending, "truth": truth, "paid": sorted(paid),
                  "violations": violations}
        if any(pending.values()):
            # Why the clean starts could not deliver: what they asked and were told.
            judged["final requests"] = [(q.get("url", "").split("/")[-1], q.get("status"),
                                         q.get("error")) for q in final.get("requests", [])]
            judged["final toasts"] = final.get("toasts", [])
        return judged

    def fired(self):
        counts = collections.Counter()
        try:
            with open(os.path.join(self.dir, "proxy.log")) as f:
                for line in f:
                    parts = line.split()
                    if len(parts) >= 4 and parts[1] == "fired":
                        counts["proxy-" + parts[3] if parts[2] == "-" else parts[3]] += 1
        except OSError:
            pass
        for kind, n in self.events.items():
            if n > 0 and not kind.startswith("proxy-"):
                counts[kind] += n
        return counts

    def execute(self):
        if STOP.is_set():
            return None
        t0 = time.time()
        result = {"store": self.store, "seed": self.seed, "faults": self.faults}
        try:
            if self.store == "postgres":
                self.pg = Postgres(self.dir)
                self.pg.start()
            self.start_server()
            self.start_proxy()
            self.register()
            self.play()
            final = self.restore()
            result.update(self.judge(final))
        except Failure as e:
            result["error"] = str(e)
        finally:
            self.proxy_command("quit")
            if self.proxy:
                try:
                    self.proxy.stdin.close()
                except (BrokenPipeError, OSError):
                    pass
                self.proxy.wait()
            self.stop_server()
            if self.pg:
                self.pg.stop("immediate")
        result["fired"] = dict(self.fired())
        result["sessions"] = self.sessions
        result["stuck"] = self.stuck
        result["starts"] = self.durations
        result["seconds"] = round(time.time() - t0, 1)
        if self.notes:
            result["notes"] = self.notes
        return result


def ledger_supported(bricks):
    """Whether this build of the game keeps a ledger (older builds refuse the flag)."""
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "s.jsonl")
        with open(script, "w") as f:
            f.write('{"quit": true}\n')
        r = subprocess.run([bricks, "--headless", "--data-dir", d, "--ledger",
                            os.path.join(d, "ledger"), "--script", script],
                           capture_output=True, text=True)
        return r.returncode != 2


def balance_broken(r):
    return any(not v.startswith("skin") for v in r.get("violations", []))


def skin_broken(r):
    return any(v.startswith("skin") for v in r.get("violations", []))


def summarize(results, out):
    lines = []
    by_store = collections.defaultdict(list)
    for r in results:
        by_store[r["store"]].append(r)
    for store, rs in sorted(by_store.items()):
        bad = [r for r in rs if r.get("violations")]
        errors = [r for r in rs if "error" in r]
        quiet = [r for r in rs if not r["fired"] and "error" not in r]
        secs = sorted(r["seconds"] for r in rs)
        lines.append(f"{store}: {len(rs)} runs, {len(bad)} with a violation "
                     f"({sum(map(balance_broken, rs))} of the balance, "
                     f"{sum(map(skin_broken, rs))} of the skins), {len(errors)} not judged; "
                     f"{len(quiet)} with no fault fired, of which "
                     f"{sum(map(balance_broken, quiet))} broke the balance and "
                     f"{sum(map(skin_broken, quiet))} the skins; "
                     f"{sum(1 for r in rs if any(r.get('pending', {}).values()))} ended with "
                     f"values still pending after the clean starts; run time median "
                     f"{secs[len(secs) // 2]} s, longest {secs[-1]} s")
        kinds = collections.Counter()
        runs_with = collections.Counter()
        balance_with = collections.Counter()
        skin_with = collections.Counter()
        for r in rs:
            for k, n in r["fired"].items():
                kinds[k] += n
                runs_with[k] += 1
                balance_with[k] += balance_broken(r)
                skin_with[k] += skin_broken(r)
        lines.append(f"  {'fault':<16}{'fired':>7}{'in runs':>9}{'balance broken':>16}"
                     f"{'skins broken':>14}")
        for k in sorted(kinds):
            lines.append(f"  {k:<16}{kinds[k]:>7}{runs_with[k]:>9}{balance_with[k]:>16}"
                         f"{skin_with[k]:>14}")
        clamped = sum(1 for r in bad if any("its price is" in n for n in r.get("notes", [])))
        if clamped:
            lines.append(f"  {clamped} of the runs with a violation have a purchase in the ledger "
                         f"at less than its price")
        for r in bad[:20]:
            lines.append(f"  violation {store}-{r['seed']}: {'; '.join(r['violations'])} "
                         f"(fired: {r['fired']})")
        for r in errors[:10]:
            lines.append(f"  not judged {store}-{r['seed']}: {r['error']}")
    text = "\n".join(lines)
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write(text + "\n")
    return text


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bricks")
    p.add_argument("--server")
    p.add_argument("--proxy")
    p.add_argument("--store", action="append", choices=["sqlite", "postgres"],
                   help="the server's store; twice for both (default both)")
    p.add_argument("--runs", type=int, default=40, help="runs on each store")
    p.add_argument("--seed", type=int, default=1, help="the first run's seed")
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    p.add_argument("--no-faults", action="store_true", help="the same runs on a clean network")
    p.add_argument("--out", help="keeps every run's files and results.jsonl here")
    p.add_argument("--keep", action="store_true", help="keep the files of runs that held too")
    p.add_argument("--summary", action="store_true",
                   help="only print the summary of the results already in --out")
    args = p.parse_args()
    if args.summary:
        with open(os.path.join(args.out, "results.jsonl")) as f:
            print(summarize([json.loads(line) for line in f if line.strip()], args.out))
        return 0
    if not (args.bricks and args.server and args.proxy):
        p.error("--bricks, --server and --proxy are needed")
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda *_: STOP.set())
    stores = args.store or ["sqlite", "postgres"]
    if not ledger_supported(args.bricks):
        print("chaos: this game keeps no ledger (--ledger): nothing to judge against",
              file=sys.stderr)
        return 1

    root = args.out or tempfile.mkdtemp(prefix="bricks-chaos.")
    os.makedirs(root, exist_ok=True)
    os.chmod(root, 0o755)
    cert_dir = os.path.join(root, "cert")
    if not os.path.exists(os.path.join(cert_dir, "cert.pem")):
        subprocess.run([args.server, "--make-cert", cert_dir], check=True, capture_output=True)
    os.chmod(cert_dir, 0o755)
    if "postgres" in stores:
        Postgres.make_template(root)
    t0 = time.time()
    results = []
    with open(os.path.join(root, "results.jsonl"), "a") as out, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = [Run(args, store, args.seed + i, root, cert_dir, not args.no_faults)
                for i in range(args.runs) for store in stores]
        for r in pool.map(lambda run: run.execute(), runs):
            if r is None or r.get("error") == "stopped":
                continue
            out.write(json.dumps(r) + "\n")
            out.flush()
            results.append(r)
            if not r.get("violations") and "error" not in r and not args.keep:
                shutil.rmtree(os.path.join(root, f"{r['store']}-{r['seed']}"), ignore_errors=True)
    print(summarize(results, root))
    print(f"{len(results)} runs in {time.time() - t0:.0f} s on {args.jobs} jobs; files in {root}"
          + ("; stopped early" if STOP.is_set() else ""))
    failed = any(r.get("violations") or "error" in r for r in results)
    if not failed and not args.out:
        shutil.rmtree(root, ignore_errors=True)  # a folder of its own with nothing left to see
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
