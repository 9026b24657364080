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
