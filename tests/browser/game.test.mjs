// The web build on an emulated phone in Debian's Chromium, loaded from our account server over
// TLS, played through real touch events only. One browser profile runs through the steps in
// order, as one player's phone would.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {Server, launch, open, started, dump, active, component, where, touch, tap, until, sleep,
        tempDir, root} from "./harness.mjs";

const dir = tempDir("browser");
const profile = path.join(dir, "profile");
let server, browser, page;

before(async () => {
    server = new Server(path.join(dir, "server"));
    await server.start();
    browser = await launch(profile, server);
    page = await open(browser, server.origin + "/?ads=never");
});

after(async () => {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
    if (!process.env.BRICKS_KEEP) fs.rmSync(dir, {recursive: true, force: true});
});

function aimOf(d) {
    const o = d.objects.find((o) => o.active && o.components && o.components.GuideLine);
    return o ? o.rotation : null;
}

async function scene(name) {
    return until(`the ${name} scene`, async () => (await dump(page)).scene === name ? true : null, 30000);
}

test("the home screen appears at the phone's pixel ratio and the login popup closes with a tap", async () => {
    await scene("2_Home");
    await until("the login popup", async () => active(await dump(page), "Popup_InputName"));
    const size = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return {w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight};
    });
    assert.equal(size.cw, 390);
    assert.equal(size.w, 390 * 3, "the canvas draws at the device's pixel ratio");
    assert.equal(size.h, size.ch * 3);
    await tap(page, "exit");
    await until("the popup to close", async () => !active(await dump(page), "Popup_InputName"));
    // The phone turns: the canvas refits at the same pixel ratio, the game keeps its portrait
    // layout centred between bars, and turns back.
    for (const [w, h] of [[844, 390], [390, 844]]) {
        await page.setViewport({width: w, height: h, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
        await until(`the canvas at ${w}x${h}`, () => page.evaluate((w) => document.getElementById("canvas").width === w * 3, w), 5000);
        const play = await until("the Play button refitted", async () => {
            const p = await where(page, "btnPlay");
            return p && Math.abs(p.x - w / 2) < 2 ? p : null;
        }, 5000);
        assert.ok(play.y > 0 && play.y < h, `Play at ${play.y} off a ${h} high screen`);
    }
    await page.screenshot({path: path.join(dir, "home.png")});
    if (process.env.BRICKS_SHOT_DIR)
        fs.copyFileSync(path.join(dir, "home.png"), path.join(process.env.BRICKS_SHOT_DIR, "phone-home.png"));
});

test("one finger aims and fires; a second finger during the drag changes nothing", async () => {
    await tap(page, "btnPlay");
    await scene("3_Play");
    await until("the field ready", async () => {
        const g = component(await dump(page), "CtrGame");
        return g && g.isStart && !g.isLock;
    });
    const before = component(await dump(page), "CtrGame").turnCount;
    // A press low on the field, a drag up and to the left.
    const start = {x: 195, y: 600}, aim = {x: 150, y: 420};
    await touch(page, "touchStart", [{...start, id: 1}]);
    for (let i = 1; i <= 8; ++i)
        await touch(page, "touchMove", [{x: start.x + (aim.x - start.x) * i / 8, y: start.y + (aim.y - start.y) * i / 8, id: 1}]);
    await sleep(200);
    const aimed = aimOf(await dump(page));
    assert.ok(aimed !== null && Math.abs(aimed) > 1, `the drag did not aim (${aimed})`);
    // A second finger lands, moves far away and lifts: the aim stays, nothing fires.
    await touch(page, "touchStart", [{...aim, id: 1}, {x: 330, y: 300, id: 2}]);
    await touch(page, "touchMove", [{...aim, id: 1}, {x: 60, y: 500, id: 2}]);
    await sleep(150);
    await touch(page, "touchEnd", [{x: 60, y: 500, id: 2}]);
    await sleep(200);
    let d = await dump(page);
    assert.deepEqual(aimOf(d), aimed, "the second finger turned the aim");
    assert.equal(component(d, "Player").activeBall, 0, "the second finger fired");
    await touch(page, "touchEnd", []);
    await until("balls in flight", async () => component(await dump(page), "Player").activeBall > 0, 5000);
    await until("the turn to end", async () => component(await dump(page), "CtrGame").turnCount > before, 60000);
});

test("the browser's back opens the pause popup once, and a second back closes it", async () => {
    const pauseOn = async () => component(await dump(page), "PopupPause", true).isOn;
    assert.equal(await pauseOn(), false);
    await page.evaluate(() => history.back());
    await until("the pause popup", pauseOn, 5000);
    await sleep(500);
    assert.equal(await pauseOn(), true, "one back toggled twice");
    await page.evaluate(() => history.back());
    await until("the pause popup to close", async () => !(await pauseOn()), 5000);
    assert.equal(new URL(page.url()).origin, server.origin, "back left the page");
});

test("a tab sent to the background stops the sound and comes back paused", async () => {
    const pauseOn = async () => component(await dump(page), "PopupPause", true).isOn;
    assert.equal(await pauseOn(), false);
    const other = await browser.newPage();
    await other.bringToFront();
    await until("the game's tab hidden", () => page.evaluate(() => document.visibilityState === "hidden"), 5000);
    const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    assert.notEqual(sound, "running", "the sound plays on in the background");
    await page.bringToFront();
    await until("the pause popup on coming back", pauseOn, 5000);
    await other.close();
    await page.evaluate(() => history.back());
    await until("the pause popup to close", async () => !(await pauseOn()), 5000);
});

// Waits until `name` stays where it is over a few frames: a sliding popup has come to rest.
async function settled(name) {
    let last = null, still = 0;
    await until(`${name} at rest`, async () => {
        const p = await where(page, name);
        still = p && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5 ? still + 1 : 0;
        last = p;
        return still >= 3;
    }, 30000);
    await sleep(300);
}

async function home(url = server.origin + "/?ads=always") {
    await page.goto(url, {waitUntil: "load"});
    await started(page);
    await scene("2_Home");
    await sleep(800);
}

async function onScreen(name) {
    const p = await where(page, name);
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    return p && p.x >= 0 && p.y >= 0 && p.x < size[0] && p.y < size[1];
}

// A phone's form slides up clear of the keyboard as a field takes focus: each field is tapped
// once it stands still, typed into once the game has moved its focus there (a few frames), and
// checked to hold what was typed.
async function type(name, text) {
    await settled(name);
    await tap(page, name);
    await until(`${name} taking the keys`,
        () => page.evaluate(() => document.activeElement?.tagName === "INPUT"));
    await settled(name);
    await page.keyboard.type(text, {delay: 20});
    await until(`"${text}" in ${name}`, async () => {
        const d = await dump(page);
        const f = d.objects.find((o) => o.active && o.path.endsWith("/" + name) &&
                                        o.components?.InputField)?.components.InputField;
        return f && (f.text === text || f.length === [...text].length);
    }, 10000);
}

function requests(d, part, status) {
    return d.requests.filter((r) => r.url.includes(part) && r.status === status).length;
}

async function stored() {
    await until("the record in IndexedDB", () => page.evaluate(() => Module._bricks_unsaved() === 0), 5000);
}

// The shop's free coins after the stand-in video; the reward the next steps keep and send.
// The ads package loads its videos a few seconds after a start: until then the shop's buttons
// are dim, so the player comes back to the shop.
async function freeCoins() {
    const before = (await dump(page)).record.Coin;
    for (let attempt = 0; attempt < 6; ++attempt) {
        // On a slow machine the home screen may still be settling from a popup: the shop is
        // tapped again until its panel has slid in and stands still.
        await settled("btnShop");
        await tap(page, "btnShop");
        await settled("FreeCoin/btnFree");
        if (!(await onScreen("FreeCoin/btnFree"))) continue;
        await tap(page, "FreeCoin/btnFree");
        try {
            await until("the free coins", async () => (await dump(page)).record.Coin === before + 19, 12000);
            await tap(page, "btnBack");
            return before + 19;
        } catch (e) {
            await tap(page, "btnBack");
            await sleep(2000);
        }
    }
    throw new Error("the shop never paid its free coins");
}

test("register and log in from the page: the coins reach the account server", async () => {
    await home();
    await until("the login popup", async () => active(await dump(page), "Popup_InputName"));
    await tap(page, "GotoRigester");
    await sleep(300);
    await type("emailRegester", "ada@example.com");
    await type("textNickInput", "Ada");
    await type("passwordregestry", "correct horse");
    await type("passwordregestry1", "correct horse");
    await tap(page, "Rigester");
    let d = await until("the registration", async () => {
        const d = await dump(page);
        return d.record.username === "ada@example.com" && d.record.token === "set" ? d : null;
    });
    assert.equal(requests(d, "/api/tallyvest/register", 201), 1, JSON.stringify(d.requests));
    const coins = await freeCoins();
    d = await until("the coins sent", async () => {
        const d = await dump(page);
        return d.record.notsendcoin === 0 && requests(d, "/api/plinkard/addGems", 200) > 0 ? d : null;
    });
    assert.equal(d.record.Coin, coins);
    assert.equal(d.record.password, "set");
    // A new start logs in with the stored (encrypted) password, and the server's balance is ours.
    await home();
    d = await until("the automatic login", async () => {
        const d = await dump(page);
        return requests(d, "/api/tallyvest/login", 200) === 1 ? d : null;
    });
    assert.equal(d.record.Coin, coins);
    assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), "{}", "nothing in localStorage");
});

// Polls the dump until the coins rise above `before`; returns them.
async function coinsPaid(before) {
    const d = await until("the coins paid", async () => {
        const d = await dump(page);
        return d.record.Coin > before ? d : null;
    }, 30000);
    return d.record.Coin;
}

// A whole game that plays itself (?autoplay); the player only declines the continue. Returns
// the coins after the result screen's payout, as `paid` waits for it.
async function playAGame(url, paid = coinsPaid) {
    const before = (await dump(page)).record.Coin;
    await page.goto(url, {waitUntil: "load"});
    await started(page);
    await scene("3_Play");
    await until("the continue offer", async () => active(await dump(page), "btnNoThanks"), 600000);
    const paying = paid(before);
    paying.catch(() => {});  // awaited below; a failure while tapping is reported from there
    // The popup slides in before its buttons take a tap, and on a slow machine the slide takes
    // longer: tap once the button has stood still, and again only if that tap came too early.
    for (let attempt = 0; attempt < 3; ++attempt) {
        await settled("btnNoThanks");
        await tap(page, "btnNoThanks");
        const declined = await until("the declined offer",
            async () => !active(await dump(page), "btnNoThanks"), 10000).then(() => true, () => false);
        if (declined) break;
    }
    return paying;
}

// Looks at the coins as soon as the frame's script that began a write of the record returns;
// once they are paid, returns one frame after that write began: the time a commit has to reach
// IndexedDB.
async function oneFrameAfterPayout(before) {
    const seen = await page.evaluate((before) => new Promise((resolve) => {
        const r = Module.bricksRecord;
        const write = r.write.bind(r);
        let paid = false, began = 0;
        r.write = (...args) => {
            began = performance.now();  // of the frame's last write, when the check runs
            queueMicrotask(() => {
                const coins = JSON.parse(Module.UTF8ToString(Module._bricks_dump())).record.Coin;
                if (paid || coins <= before) return;
                paid = true;
                const last = began;
                setTimeout(() => resolve({coins, afterMs: performance.now() - last, times: r.times,
                                          confirmed: Module._bricks_unsaved() === 0}),
                           Math.max(0, last + 1000 / 60 - performance.now()));
            });
            return write(...args);
        };
    }), before);
    page.seen = seen;
    return seen.coins;
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

test("a game played to its end pays coins that survive the browser killed right after, and a reload", async () => {
    const coins = await playAGame(server.origin + "/?ads=always&autoplay", oneFrameAfterPayout);
    browser.process().kill("SIGKILL");
    const {times, afterMs, confirmed} = page.seen;
    console.log(`# commit to IndexedDB's complete: ${times.length} commits, median ` +
                `${median(times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms; killed ` +
                `${afterMs.toFixed(1)} ms after the last write began (${confirmed ? "" : "not "}confirmed)`);
    await new Promise((r) => browser.process().once("exit", r));
    browser = await launch(profile, server);
    page = await open(browser, server.origin + "/?ads=always");
    await scene("2_Home");
    assert.equal((await dump(page)).record.Coin, coins, "the kill lost the reward");
    await home();
    assert.equal((await dump(page)).record.Coin, coins, "the reload lost the reward");
});

test("with the server stopped the game starts from the service worker's copy; its reward is sent later", async () => {
    await until("the service worker in control", () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    await server.stop();
    const coins = await playAGame(server.origin + "/?ads=always&autoplay");
    // The report fails as it would with no network on a desktop, and the coins wait.
    let d = await until("the reward waiting to be sent", async () => {
        const d = await dump(page);
        return d.record.notsendcoin > 0 ? d : null;
    }, 30000);
    assert.equal(d.record.Coin, coins);
    await stored();
    await server.start();
    await home();
    d = await until("the pending coins sent", async () => {
        const d = await dump(page);
        return d.record.notsendcoin === 0 && requests(d, "/api/plinkard/addGems", 200) > 0 ? d : null;
    }, 30000);
    assert.equal(d.record.Coin, coins);
});

test("every sound the generator made decodes in the page to its full length", async () => {
    // Last: every clip stays loaded in the page's memory afterwards.
    const folder = path.join(root, "build/Sounds");
    const names = fs.readdirSync(folder).filter((n) => n.endsWith(".wav")).sort();
    assert.ok(names.length > 50, `only ${names.length} sounds in ${folder}`);
    for (const name of names) {
        const wav = fs.readFileSync(path.join(folder, name));
        // Our generator writes a plain 44-byte header: mono 16-bit, the rate at 24.
        const seconds = (wav.length - 44) / 2 / wav.readUInt32LE(24);
        const clip = "Sounds/" + name.slice(0, -4);
        const decoded = await page.evaluate((c) => Module.ccall("bricks_clip_seconds", "number", ["string"], [c]), clip);
        assert.ok(Math.abs(decoded - seconds) < 0.005, `${clip}: ${decoded} s decoded of ${seconds.toFixed(3)} s`);
    }
});
