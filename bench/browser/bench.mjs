// Benchmarks of the browser build (not tests): run with the test build made and the desktop
// build's account server, from tests/browser's node_modules:
//   node bench/browser/bench.mjs load        the bytes of a first visit, and navigation to the
//                                            first frame and the home frame
//   node bench/browser/bench.mjs memory [M]  the page's memory over M minutes of autoplay (10)
//   node bench/browser/bench.mjs frame [N]   the whole frame at 1000 balls in the page and on the
//                                            desktop, N interleaved runs of each (3); after
//                                            bench/browser/build.sh
import {execFileSync} from "node:child_process";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const mode = process.argv[2] || "load";
// The frame benchmark's page is served by the same server, from its own build.
if (mode === "frame") process.env.BRICKS_WEB_SITE = path.join(here, "../../build-web-bench/site");
const {Server, launch, open, dump, sleep, tempDir, until, started, phone, component} =
    await import(path.join(here, "../../tests/browser/harness.mjs"));

const dir = tempDir("bench");
const server = new Server(path.join(dir, "server"));
await server.start();
let browser = await launch(path.join(dir, "profile"), server);

// Milliseconds from the navigation's start to the first animation frame the game draws (its
// splash) and to the first in which the home screen's Play button exists, by the page's clock.
async function toHome(page, url) {
    await page.goto(url, {waitUntil: "domcontentloaded"});
    return page.evaluate(() => new Promise((resolve) => {
        let first = 0;
        const check = () => {
            const running = globalThis.Module && Module.calledRun && Module.ccall;
            if (running && !first) first = performance.now();
            if (running && Module.ccall("bricks_where", "string", ["string"], ["btnPlay"])) {
                resolve({first, home: performance.now()});
            } else {
                requestAnimationFrame(check);
            }
        };
        check();
    }));
}

// Counts the bytes that come over the wire (compressed, headers included) for `target`'s requests.
async function countBytes(session, into, key) {
    into[key] = 0;
    session.on("Network.loadingFinished", (e) => { into[key] += e.encodedDataLength; });
    await session.send("Network.enable");
}

if (mode === "load") {
    const page = await browser.newPage();
    await page.emulate(phone);
    // The page's own requests, and the service worker's as it fills its cache.
    const bytes = {};
    await countBytes(await page.createCDPSession(), bytes, "page");
    browser.on("targetcreated", async (t) => {
        if (t.type() === "service_worker") await countBytes(await t.createCDPSession(), bytes, "service worker");
    });
    const show = (what, r) => console.log(`${what}: first frame ${r.first.toFixed(0)} ms, home frame ${r.home.toFixed(0)} ms`);
    show("first visit", await toHome(page, server.origin + "/?ads=never"));
    await until("the service worker", () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    await sleep(2000);
    const total = Object.values(bytes).reduce((a, b) => a + b, 0);
    console.log(`first visit: ${(total / 1e6).toFixed(2)} MB over the wire (` +
                Object.entries(bytes).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(", ") + ")");
    for (let i = 0; i < 3; ++i) show("from the service worker's cache", await toHome(page, server.origin + "/?ads=never"));
} else if (mode === "frame") {
    // The page, then the desktop program, in turn: both see the loaded machine alike.
    const runs = Number(process.argv[3] || 3);
    const native = path.join(here, "../../build-bench/bench/browser/frame_ratio");
    const best = {browser: Infinity, desktop: Infinity};
    for (let i = 0; i < runs; ++i) {
        const page = await browser.newPage();
        const line = new Promise((resolve) => page.on("console", (m) => m.text().startsWith("frame:") && resolve(m.text())));
        await page.goto(server.origin + "/frame.html?1080&20");
        const inPage = await line;
        await page.close();
        const onDesktop = execFileSync(native, ["1080", "20"], {encoding: "utf8"}).trim();
        console.log(`run ${i + 1}: browser ${inPage}\nrun ${i + 1}: desktop ${onDesktop}`);
        best.browser = Math.min(best.browser, Number(inPage.match(/best ([0-9.]+)/)[1]));
        best.desktop = Math.min(best.desktop, Number(onDesktop.match(/best ([0-9.]+)/)[1]));
    }
    console.log(`whole frame at 1000 balls, 1080 wide, best of ${runs}: browser ${best.browser.toFixed(2)} ms, ` +
                `desktop ${best.desktop.toFixed(2)} ms, ratio ${(best.browser / best.desktop).toFixed(2)}`);
} else {
    const minutes = Number(process.argv[3] || 10);
    const page = await open(browser, server.origin + "/?ads=always&autoplay");
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const t0 = Date.now();
    for (let m = 0; m <= minutes; ++m) {
        const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((x) => [x.name, x.value]));
        const wasm = await page.evaluate(() => Module.HEAP8.length);
        const d = await dump(page);
        console.log(`${m} min: JS heap ${(metrics.JSHeapUsedSize / 1e6).toFixed(1)} MB, wasm memory ${(wasm / 1e6).toFixed(1)} MB, scene ${d.scene}, frame ${d.frame}`);
        if (m < minutes) {
            // A game that ends is declined and the next one starts, as a player would.
            while (Date.now() - t0 < (m + 1) * 60000) {
                await sleep(5000);
                const e = await dump(page);
                if (e.scene === "4_Result" || e.objects.some((o) => o.active && o.path.endsWith("btnNoThanks")))
                    await page.goto(server.origin + "/?ads=always&autoplay").then(() => started(page));
            }
        }
    }
}
await browser.close();
await server.stop();
