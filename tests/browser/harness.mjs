// The browser tests' parts: our account server serving the web build over TLS, Debian's
// Chromium emulating a phone, real touch events sent over the DevTools protocol, and the game's
// state read through the same dump as a headless run (exported to the page by the test build).
import {spawn, execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
const serverExe = process.env.BRICKS_SERVER_EXE || path.join(root, "build/server/bricks-account-server");
const site = process.env.BRICKS_WEB_SITE || path.join(root, "build-web-test/site");

export const phone = {
    viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/130.0.0.0 Mobile Safari/537.36",
};

export function tempDir(name) {
    return fs.mkdtempSync(path.join(os.tmpdir(), `bricks-${name}-`));
}

export function sleep(ms) {
    return new Promise((r) => setTimeout(r, ms));
}

// Waits for `check` to return something truthy, polling; throws with `what` after `ms`.
export async function until(what, check, ms = 20000) {
    const end = Date.now() + ms;
    let last;
    for (;;) {
        try {
            last = await check();
            if (last) return last;
        } catch (e) {
            last = e;
        }
        if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${last})`);
        await sleep(100);
    }
}

// Our account server on the loopback with a certificate of its own, serving the built site on
// its TLS port (--web): the page and the account routes on one origin. A restart keeps the port,
// so the page's origin (and its service worker and storage) stay the same.
export class Server {
    constructor(dir) {
        this.dir = dir;
        fs.mkdirSync(path.join(dir, "cert"), {recursive: true});
        execFileSync(serverExe, ["--make-cert", path.join(dir, "cert")], {stdio: "ignore"});
        this.cert = path.join(dir, "cert/cert.pem");
        this.key = path.join(dir, "cert/key.pem");
        this.port = 0;
    }

    // The certificate's public key pin, for Chromium to trust this one certificate.
    spki() {
        const pem = fs.readFileSync(this.cert);
        const der = execFileSync("sh", ["-c", "openssl x509 -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64"],
                                 {input: pem});
        return der.toString().trim();
    }

    async start() {
        const portFile = path.join(this.dir, "port");
        fs.rmSync(portFile, {force: true});
        const args = ["--cert", this.cert, "--key", this.key, "--db", path.join(this.dir, "accounts.db"),
                      "--host", "127.0.0.1", "--port", String(this.port), "--port-file", portFile,
                      "--web", site];
        const log = fs.openSync(path.join(this.dir, "server.log"), "a");
        this.proc = spawn(serverExe, args, {stdio: ["ignore", log, log]});
        this.port = Number(await until("the account server", () => {
            const t = fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8").trim();
            return t && Number(t) > 0 ? t : null;
        }, 10000));
        this.origin = `https://127.0.0.1:${this.port}`;
        return this.origin;
    }

    // Stops serving everything: the page then has only its service worker's copy.
    async stop() {
        if (this.proc) {
            this.proc.kill("SIGTERM");
            await new Promise((r) => this.proc.once("exit", r));
            this.proc = null;
        }
    }
}

export function chromiumPath() {
    if (process.env.BRICKS_CHROMIUM) return process.env.BRICKS_CHROMIUM;
    for (const dir of (process.env.PATH || "").split(":")) {
        const p = path.join(dir, "chromium");
        if (fs.existsSync(p)) return p;
    }
    throw new Error("no chromium on PATH (set BRICKS_CHROMIUM)");
}

// Debian's Chromium, headless, on a profile folder of its own that outlives it (a second browser
// on the same profile finds what the first stored).
export async function launch(profile, server) {
    const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  `--ignore-certificate-errors-spki-list=${server.spki()}`, "--autoplay-policy=user-gesture-required",
                  "--disable-background-timer-throttling"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    return puppeteer.launch({executablePath: chromiumPath(), userDataDir: profile, args,
                             headless: true, protocolTimeout: 120000});
}

// A page emulating a phone, with the game loaded from `url` and started.
export async function open(browser, url) {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.emulate(phone);
    page.logs = [];
    page.on("console", (m) => page.logs.push(m.text()));
    page.on("pageerror", (e) => page.logs.push("page error: " + e.message));
    page.touch = await page.createCDPSession();
    await page.goto(url, {waitUntil: "load"});
    await started(page);
    return page;
}

export async function started(page) {
    await until("the game to start", () => page.evaluate(() => !!(globalThis.Module && Module._bricks_dump && Module.calledRun)), 60000);
}

export async function dump(page) {
    return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._bricks_dump())));
}

export function active(d, pathPart) {
    return d.objects.some((o) => o.path.includes(pathPart) && o.active);
}

// The fields of the first component of `type` on an active object (or on any, when `anyObject`).
export function component(d, type, anyObject = false) {
    for (const o of d.objects)
        if ((o.active || anyObject) && o.components && o.components[type]) return o.components[type];
    return null;
}

// Where the named object is, in the page's CSS pixels.
export async function where(page, name) {
    return page.evaluate((name) => {
        const p = Module.ccall("bricks_where", "string", ["string"], [name]);
        if (!p) return null;
        const [x, y] = p.split(" ").map(Number);
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return {x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height};
    }, name);
}

// Real touch events, as the phone's screen sends them: touchStart, touchMove, touchEnd with
// every finger on the glass in each.
export async function touch(page, type, points) {
    await page.touch.send("Input.dispatchTouchEvent", {
        type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: p.id ?? i, radiusX: 5, radiusY: 5, force: 1})),
    });
}

export async function tap(page, name) {
    const p = await until(`${name} on the screen`, () => where(page, name));
    await touch(page, "touchStart", [p]);
    await sleep(60);
    await touch(page, "touchEnd", []);
    await sleep(100);
    return p;
}
