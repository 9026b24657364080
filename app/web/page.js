// The page around the game: starts it, and gives it what a phone gives an app: the back key,
// pausing in the background, the screen kept awake, and a copy of its files for offline play.
"use strict";
(function() {
    const status = document.getElementById("status");
    const canvas = document.getElementById("canvas");

    // The game's settings, like the desktop's flags. The account server is the page's own origin.
    // The address may set only what cannot send anything elsewhere (?ads=never&seed=3): a link
    // must never point the game's logins at another server.
    const args = ["--data-dir", "/data"];
    if (location.protocol === "https:") args.push("--server-url", location.origin);
    const query = new URLSearchParams(location.search);
    for (const name of ["ads", "seed"])
        if (query.has(name)) args.push("--" + name, query.get(name));
    if (query.has("autoplay")) args.push("--autoplay");

    let wakeLock = null, wantAwake = false;
    function holdAwake() {
        if (!wantAwake || document.visibilityState !== "visible" || wakeLock ||
            !navigator.wakeLock)
            return;
        navigator.wakeLock.request("screen").then((lock) => {
            wakeLock = lock;
            lock.addEventListener("release", () => { wakeLock = null; });
        }).catch(() => {});
    }

    function audio() {
        return globalThis.Module && Module.SDL2 && Module.SDL2.audioContext;
    }

    globalThis.Module = {
        canvas: canvas,
        arguments: args,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        setStatus: (text) => { status.textContent = text ? "Loading…" : ""; },
        bricksHoldAwake(on) {
            wantAwake = on;
            if (on) holdAwake();
            else if (wakeLock) wakeLock.release();
        },
        bricksEnded() {
            status.textContent = "The game has ended. Reload the page to play again.";
        },
        onAbort() {
            status.textContent = "The game stopped on an error. Reload the page to try again.";
        },
    };

    // The phone's back gesture or button is the game's back key: the page keeps one history entry
    // of its own above where it was opened, and each back is answered and the entry put back.
    history.pushState({bricks: true}, "");
    addEventListener("popstate", () => {
        if (Module._bricks_back) Module._bricks_back();
        history.pushState({bricks: true}, "");
    });

    // In the background the browser stops the frames, which holds the game still; the sound stops
    // with it and comes back with the page, and a game in play comes back paused.
    document.addEventListener("visibilitychange", () => {
        const ctx = audio();
        if (document.visibilityState === "hidden") {
            if (Module._bricks_hidden) Module._bricks_hidden();
            if (ctx && ctx.state === "running") ctx.suspend();
        } else {
            if (ctx && ctx.state === "suspended") ctx.resume();
            holdAwake();
        }
    });

    for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
        document.addEventListener(type, (e) => e.preventDefault());
    // A second finger or a long press must never reach the page (zoom, menus, refresh).
    document.addEventListener("touchmove", (e) => e.preventDefault(), {passive: false});
    document.addEventListener("touchstart", (e) => { if (e.touches.length > 1) e.preventDefault(); },
                              {passive: false});

    // The service worker keeps a copy of this build for offline play. A newer build it has
    // installed meanwhile takes over before the game starts, and the page starts again on it:
    // never the page of one build with the game of another.
    async function start() {
        if ("serviceWorker" in navigator && location.protocol === "https:") {
            try {
                const reg = await navigator.serviceWorker.register("sw.js");
                if (reg.waiting && navigator.serviceWorker.controller) {
                    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
                    reg.waiting.postMessage("take-over");
                    return;
                }
            } catch (e) {
                console.warn("bricks: no offline copy: " + e);
            }
        }
        const script = document.createElement("script");
        script.src = "bricks.js";
        document.body.appendChild(script);
    }
    start();
})();
