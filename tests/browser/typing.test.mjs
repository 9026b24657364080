// Typing on the phone: a tap on a text field focuses the page's own text box inside the touch
// itself (the only moment a phone raises its keyboard), and what is typed into that box, key by
// key, composed by an input method or filled in whole, reaches the game's field.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {Server, launch, open, dump, active, tap, until, sleep, tempDir} from "./harness.mjs";

const dir = tempDir("typing");
let server, browser, page;

before(async () => {
    server = new Server(path.join(dir, "server"));
    await server.start();
    browser = await launch(path.join(dir, "profile"), server);
    page = await open(browser, server.origin + "/?ads=never");
});

after(async () => {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
    if (!process.env.BRICKS_KEEP) fs.rmSync(dir, {recursive: true, force: true});
});

// The game's field of that name, as the state dump shows it.
async function field(name) {
    const d = await dump(page);
    const o = d.objects.find((o) => o.active && o.path.endsWith("/" + name) && o.components &&
                                    o.components.InputField);
    return o ? o.components.InputField : null;
}

// The focused element of the page, as a keyboard would see it.
function focusedBox() {
    return page.evaluate(() => {
        const e = document.activeElement;
        return e && e.tagName === "INPUT"
            ? {type: e.type, autocomplete: e.autocomplete, value: e.value,
               autocapitalize: e.getAttribute("autocapitalize"), autocorrect: e.getAttribute("autocorrect"),
               fontSize: parseFloat(getComputedStyle(e).fontSize)}
            : null;
    });
}

async function typedInto(name, want) {
    return until(`"${want}" in ${name}`, async () => {
        const f = await field(name);
        return f && (f.text === want || f.length === want) ? f : null;
    }, 5000);
}

test("a tapped field raises the page's text box, and what is typed there reaches the game", async () => {
    await until("the login popup", async () => active(await dump(page), "Popup_InputName"));
    await sleep(800);  // the popup fades in before its fields take a tap

    await tap(page, "Emailtext");
    const box = await until("the text box focused by the tap", focusedBox, 5000);
    assert.deepEqual({type: box.type, autocomplete: box.autocomplete, autocapitalize: box.autocapitalize,
                      autocorrect: box.autocorrect},
                     {type: "text", autocomplete: "username", autocapitalize: "off", autocorrect: "off"});
    assert.ok(box.fontSize >= 16, `a ${box.fontSize} px box makes a phone zoom in`);
    // page.keyboard types into the focused element, as the phone's keyboard does.
    await page.keyboard.type("zoë@exampel", {delay: 20});
    await typedInto("Emailtext", "zoë@exampel");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("Backspace");
    // An input method composes into the box (shown as it goes) and then commits; a paste or a
    // password keeper's fill arrives as one piece.
    await page.touch.send("Input.imeSetComposition", {text: "p", selectionStart: 1, selectionEnd: 1});
    await page.touch.send("Input.imeSetComposition", {text: "pl", selectionStart: 2, selectionEnd: 2});
    await typedInto("Emailtext", "zoë@exampl");
    await page.touch.send("Input.insertText", {text: "ple.com"});
    await typedInto("Emailtext", "zoë@example.com");
    assert.equal((await focusedBox()).value, "zoë@example.com");

    // Tab moves to the password: the same box, now a password one.
    await page.keyboard.press("Tab");
    await until("the password box", async () => (await focusedBox())?.type === "password", 5000);
    assert.equal((await focusedBox()).autocomplete, "current-password");
    await page.keyboard.type("pässwort1", {delay: 20});
    await typedInto("passwordtext", 9);
    assert.equal((await field("Emailtext")).text, "zoë@example.com");

    // A keyboard over the lower screen shrinks the visual viewport: the canvas moves up until the
    // field is in sight above it, a tap still lands on the field drawn under the finger, and the
    // canvas moves back when the keyboard goes.
    const moved = () => page.evaluate(() => document.getElementById("canvas").style.transform);
    const boxBottom = () => page.evaluate(() => document.activeElement.getBoundingClientRect().bottom);
    assert.ok(await boxBottom() > 300, "the field is out of the keyboard's way already");
    await page.evaluate(() => {
        Object.defineProperty(visualViewport, "height", {configurable: true, get: () => 300});
        visualViewport.dispatchEvent(new Event("resize"));
    });
    assert.match(await moved(), /translateY\(-\d/);
    assert.ok(await boxBottom() <= 300, `the field ends at ${await boxBottom()}, under the keyboard`);
    await tap(page, "Emailtext");
    await until("the e-mail box again", async () => (await focusedBox())?.autocomplete === "username", 5000);
    assert.ok(await boxBottom() <= 300);
    await page.evaluate(() => {
        delete visualViewport.height;
        visualViewport.dispatchEvent(new Event("resize"));
    });
    assert.equal(await moved(), "");

    // A tap elsewhere ends the edit: the box lets go, and the keyboard goes with it.
    await tap(page, "GotoRigester");
    await until("the box to let go", async () => !(await focusedBox()), 5000);

    // The register form asks for a new password, twice.
    await tap(page, "passwordregestry");
    await until("the new password box", async () => (await focusedBox())?.autocomplete === "new-password", 5000);
    // From one field straight onto the next the box keeps the focus, so the keyboard stays up.
    // The nickname keeps only letters and digits: what the game refuses leaves the box too, and
    // the form moves up out of the keyboard's way.
    await page.evaluate(() => {
        globalThis.letGo = 0;
        document.addEventListener("focusout", () => ++globalThis.letGo);
    });
    await tap(page, "textNickInput");
    await until("the nickname box", async () => (await focusedBox())?.autocomplete === "off", 5000);
    assert.equal(await page.evaluate(() => globalThis.letGo), 0, "the keyboard went down between fields");
    await page.keyboard.type("Ada é9", {delay: 20});
    await typedInto("textNickInput", "Ada9");
    await until("the box to hold what the game kept", async () => (await focusedBox()).value === "Ada9", 5000);
    // The page keeps the field clear of a keyboard; the form itself never slides under a finger.
    assert.ok((await dump(page)).objects.some(
        (o) => o.active && o.name === "popup" && o.path.includes("Popup_InputName") &&
               o.components.RectTransform["anchoredPosition.y"] === 0), "the form stayed put");
    await page.keyboard.press("Enter");
    await until("Return to end the edit", async () => !(await focusedBox()), 5000);
    assert.deepEqual(page.logs.filter((l) => l.includes("page error")), []);
});
