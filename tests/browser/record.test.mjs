// The stored record in the browser: a record kept by an older build comes over whole on the
// first start, and two tabs never keep two copies of it. One profile runs through the steps in
// order.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {Server, launch, open, started, dump, active, component, where, touch, tap, phone, until, sleep, tempDir} from "./harness.mjs";

const dir = tempDir("record");
const profile = path.join(dir, "profile");
let server, browser, page;

before(async () => {
    server = new Server(path.join(dir, "server"));
    await server.start();
    browser = await launch(profile, server);
});

after(async () => {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
    if (!process.env.BRICKS_KEEP) fs.rmSync(dir, {recursive: true, force: true});
});

// A record as the older build left it in its file system in IndexedDB: the database in
// write-ahead-log mode with its last commits still in the log, as after a killed browser.
function olderRecord() {
    const db = path.join(dir, "older/prefs.sqlite");
    fs.mkdirSync(path.dirname(db), {recursive: true});
    const script = `
import shutil, sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("PRAGMA journal_mode=WAL")
c.execute("PRAGMA wal_autocheckpoint=0")
c.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value ANY) STRICT, WITHOUT ROWID")
c.execute("INSERT INTO prefs VALUES ('Coin', 0, 1000)")
c.execute("UPDATE prefs SET value = 1234 WHERE key = 'Coin'")
shutil.copy(sys.argv[1], sys.argv[1] + ".copy")
shutil.copy(sys.argv[1] + "-wal", sys.argv[1] + "-wal.copy")
`;
    execFileSync("python3", ["-c", script, db]);
    return {
        "/data/prefs.sqlite": [...fs.readFileSync(db + ".copy")],
        "/data/prefs.sqlite-wal": [...fs.readFileSync(db + "-wal.copy")],
    };
}

test("a record kept by an older build comes over whole on the first start", async () => {
    page = (await browser.pages())[0];
    // A page of the game's origin that is not the game, to plant the older record.
    await page.goto(server.origin + "/no-such-page", {waitUntil: "load"});
    await page.evaluate(async (files) => {
        const db = await new Promise((resolve, reject) => {
            const r = indexedDB.open("/data", 21);
            r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA");
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
        });
        const tx = db.transaction("FILE_DATA", "readwrite");
        const store = tx.objectStore("FILE_DATA");
        store.put({timestamp: new Date(), mode: 0o40777}, "/data");
        for (const name in files)
            store.put({timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(files[name])}, name);
        await new Promise((resolve) => { tx.oncomplete = resolve; });
        db.close();
    }, olderRecord());
    page = await open(browser, server.origin + "/?ads=never");
    assert.equal((await dump(page)).record.Coin, 1234, "the older record's coins did not come over");
    await until("the older copy deleted", () => page.evaluate(async () =>
        !(await indexedDB.databases()).some((d) => d.name === "/data")), 10000);
    await page.reload({waitUntil: "load"});
    await started(page);
    assert.equal((await dump(page)).record.Coin, 1234, "the coins were lost after the older copy went");
});

async function openTab(url) {
    const tab = await browser.newPage();
    await tab.emulate(phone);
    tab.touch = await tab.createCDPSession();
    await tab.goto(url, {waitUntil: "load"});
    return tab;
}

// Whether a page has started the game, or been told it is open in another tab, and what it shows.
function state(tab) {
    return tab.evaluate(() => ({
        started: !!(globalThis.Module && Module.calledRun),
        elsewhere: !!(globalThis.Module && Module.bricksElsewhere),
        status: document.getElementById("status").textContent,
    }));
}

async function storedVersion(tab) {
    return tab.evaluate(async () => {
        const db = await new Promise((resolve, reject) => {
            const r = indexedDB.open("bricks-record", 1);
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
        });
        const head = await new Promise((resolve) => {
            const r = db.transaction("files").objectStore("files").get("/data/prefs.sqlite");
            r.onsuccess = () => resolve(r.result);
        });
        db.close();
        return head ? head.version : null;
    });
}

test("a second tab says the game is open elsewhere, writes nothing, and takes over on reload once the first closes", async () => {
    const second = await openTab(server.origin + "/?ads=never");
    const s = await until("the second tab's message", async () => {
        const s = await state(second);
        return s.elsewhere ? s : null;
    }, 10000);
    assert.match(s.status, /The game is open in another tab/);
    // The second tab stays stopped while the first plays on.
    await sleep(1500);
    const s2 = await state(second);
    assert.equal(s2.started, false, "the second tab started the game");
    const before = await storedVersion(page);
    const coins = (await dump(page)).record.Coin;
    await page.close();
    assert.equal(await storedVersion(second), before, "the record changed after the first tab closed");
    await second.reload({waitUntil: "load"});
    await started(second);
    const d = await until("the game in the second tab", async () => {
        const d = await dump(second);
        return d.scene === "2_Home" ? d : null;
    }, 30000);
    assert.equal(d.record.Coin, coins, "the second tab lost the first one's record");
    page = second;
});

function spread(values) {
    const v = [...values].sort((a, b) => a - b);
    const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))].toFixed(1);
    return `median ${at(0.5)} ms, 90% ${at(0.9)} ms, max ${v[v.length - 1].toFixed(1)} ms`;
}

// Each step of a finger on the volume bar is a commit of its own, in a running game's frame.
test("every step of the music volume dragged in play is stored, and the last one survives a reload", async () => {
    const popupOn = async () => active(await dump(page), "Popup_InputName");
    await until("the login popup", popupOn);
    await tap(page, "exit");
    await until("the popup to close", async () => !(await popupOn()));
    await tap(page, "btnPlay");
    await until("the field", async () => (await dump(page)).scene === "3_Play", 30000);
    await sleep(1000);
    await page.evaluate(() => history.back());
    await until("the pause popup", async () => component(await dump(page), "PopupPause", true).isOn, 5000);
    await sleep(800);
    const bar = await until("the music bar", () => where(page, "MusicBar"));
    const from = await page.evaluate(() => {
        const r = Module.bricksRecord;
        const write = r.write.bind(r);
        // When each write began, and when the frame's script that made it returned.
        globalThis.writes = [];
        r.write = (...args) => {
            const w = {began: performance.now()};
            writes.push(w);
            queueMicrotask(() => { w.scriptDone = performance.now(); });
            return write(...args);
        };
        return r.times.length;
    });
    // Right to left across the bar, a step a frame or so, then lifted a quarter of the way in.
    const steps = 60, left = bar.x - 85, right = bar.x + 85;
    await touch(page, "touchStart", [{x: right, y: bar.y}]);
    for (let i = 1; i <= steps; ++i) {
        await touch(page, "touchMove", [{x: right - (right - left) * i / steps, y: bar.y}]);
        await sleep(16);
    }
    await touch(page, "touchMove", [{x: left + (right - left) / 4, y: bar.y}]);
    await touch(page, "touchEnd", []);
    await until("every step stored", () => page.evaluate(() => Module._bricks_unsaved() === 0), 10000);
    const {times, writes} = await page.evaluate((from) => ({times: Module.bricksRecord.times.slice(from), writes}), from);
    assert.ok(times.length >= steps / 2, `only ${times.length} of ${steps} steps were commits`);
    assert.equal(times.length, writes.length);
    // IndexedDB completes one page's transactions in the order they began.
    const afterScript = times.map((t, i) => writes[i].began + t - writes[i].scriptDone);
    console.log(`# commit to IndexedDB's complete event, ${times.length} commits: ${spread(times)}; ` +
                `after the frame's script returned: ${spread(afterScript)}`);
    const volume = (await dump(page)).prefs.VolumeMusic;
    assert.ok(volume > 0.1 && volume < 0.4, `the volume is ${volume}`);
    await page.reload({waitUntil: "load"});
    await started(page);
    assert.equal((await dump(page)).prefs.VolumeMusic, volume, "the last step was lost");
});

// IndexedDB's copy is outside input too: a piece gone from it leaves a damaged file, which the
// store sets aside as on the desktop, and the game starts on a new record that is kept whole.
test("a stored record with a piece missing is set aside and a new one kept", async () => {
    await page.goto(server.origin + "/no-such-page", {waitUntil: "load"});
    const size = await page.evaluate(async () => {
        const db = await new Promise((resolve, reject) => {
            const r = indexedDB.open("bricks-record", 1);
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
        });
        const tx = db.transaction(["files", "pieces"], "readwrite");
        const head = await new Promise((resolve) => {
            const r = tx.objectStore("files").get("/data/prefs.sqlite");
            r.onsuccess = () => resolve(r.result);
        });
        tx.objectStore("pieces").delete(["/data/prefs.sqlite", 1]);
        await new Promise((resolve) => { tx.oncomplete = resolve; });
        db.close();
        return head.size;
    });
    assert.ok(size > 4096, `the record is ${size} bytes, one piece`);
    await page.goto(server.origin + "/?ads=never", {waitUntil: "load"});
    await started(page);
    const d = await until("the home screen", async () => {
        const d = await dump(page);
        return d.scene === "2_Home" ? d : null;
    }, 30000);
    assert.ok(d.log.some((l) => /set aside/.test(l.text)), JSON.stringify(d.log));
    assert.equal(d.record.Coin, 0);
    await page.reload({waitUntil: "load"});
    await started(page);
    const again = await dump(page);
    assert.ok(!again.log.some((l) => /damaged|set aside/.test(l.text)), JSON.stringify(again.log));
});
