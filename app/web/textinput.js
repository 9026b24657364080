// The page's own text box, standing in for the game's focused text field. A phone raises its
// keyboard only for a focused text box, and only when the box is focused inside the player's tap;
// so when a finger lifts over a field, the box takes the focus there and then. The box holds what
// the field holds: what the player types, composes, pastes or has filled in goes to the game as
// text and Backspaces, and what the game keeps (it may refuse some) comes back into the box.
// Return, Tab and Escape go to the game as keys.
var BricksTextInput = {
    box: null,
    field: null,      // the game's focused field as it last said, or null
    sent: "",         // what the game has been given of the box's text
    composing: false,
    shift: 0,         // CSS pixels the canvas is moved up, clear of the keyboard
    sinceFocus: 0,
    pressed: false,   // a finger is on the screen

    canvas() {
        return Module.canvas;
    },
    // The canvas's box on the page without our own shift.
    canvasRect() {
        const r = this.canvas().getBoundingClientRect();
        return {left: r.left, top: r.top + this.shift, width: r.width, height: r.height};
    },

    make() {
        const box = document.createElement("input");
        box.type = "text";
        box.setAttribute("autocapitalize", "off");
        box.setAttribute("autocorrect", "off");
        box.setAttribute("enterkeyhint", "go");
        box.spellcheck = false;
        box.autocomplete = "off";
        box.setAttribute("aria-hidden", "true");
        box.tabIndex = -1;
        // Under the canvas, where the field is: unseen, yet a real box the browser shows its
        // keyboard for and keeps in view. 16 px type keeps a phone from zooming in on it.
        const s = box.style;
        s.position = "fixed";
        s.left = "0px";
        s.top = "0px";
        s.width = "1px";
        s.height = "1px";
        s.zIndex = "-1";
        s.opacity = "0";
        s.border = "0";
        s.padding = "0";
        s.margin = "0";
        s.fontSize = "16px";
        s.color = "transparent";
        s.background = "transparent";
        s.caretColor = "transparent";
        s.pointerEvents = "none";
        // The page selects nothing, but a box that cannot select cannot be typed in on some
        // phones.
        s.userSelect = "text";
        s.webkitUserSelect = "text";
        document.body.appendChild(box);
        this.box = box;

        box.addEventListener("compositionstart", () => { this.composing = true; });
        box.addEventListener("compositionend", () => {
            this.composing = false;
            this.forward();
        });
        box.addEventListener("input", () => this.forward());
        for (const type of ["keydown", "keypress", "keyup"])
            box.addEventListener(type, (e) => this.key(e));
    },

    // What changed in the box since the game was last given it: everything after the common
    // start is taken back with Backspaces and given again. The game's caret stays at the end.
    forward() {
        const now = Array.from(this.box.value), before = Array.from(this.sent);
        let same = 0;
        while (same < now.length && same < before.length && now[same] === before[same]) ++same;
        for (let i = same; i < before.length; ++i) Module.ccall("bricks_key", null, ["string"], ["Backspace"]);
        const added = now.slice(same).join("");
        if (added) Module.ccall("bricks_text", null, ["string"], [added]);
        this.sent = this.box.value;
    },

    key(e) {
        // Shift and the other modifiers reach the game as on a desktop (Shift+Tab goes back).
        if (["Shift", "Control", "Alt", "Meta", "CapsLock"].includes(e.key)) return;
        // Everything else is the box's: the game's own keyboard must not see it twice.
        e.stopPropagation();
        if (e.type !== "keydown" || e.isComposing) return;
        const keys = {Enter: "Return", Tab: "Tab"};
        if (keys[e.key]) {
            e.preventDefault();
            Module.ccall("bricks_key", null, ["string"], [keys[e.key]]);
        } else if (e.key === "Escape") {
            e.preventDefault();
            if (Module._bricks_back) Module._bricks_back();
        }
    },

    // Sets the box up for a field: a password box for a password, and what it is for, so the
    // browser's password keeper fills and saves it.
    kind(password, hint) {
        const type = password ? "password" : "text";
        if (this.box.type !== type) this.box.type = type;
        if (this.box.autocomplete !== hint) this.box.autocomplete = hint;
    },

    // A finger or the mouse lifted at (x, y) on the page: inside this gesture the box may take
    // the focus, and the keyboard comes up with it. True when it did.
    lifted(x, y, e) {
        if (!Module.calledRun || !Module._bricks_field_at) return false;
        const c = this.canvas(), r = c.getBoundingClientRect();
        if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) return false;
        const kind = Module.ccall("bricks_field_at", "string", ["number", "number"],
                                  [(x - r.left) * c.width / r.width, (y - r.top) * c.height / r.height]);
        if (!kind) return false;
        const [type, hint] = kind.split(" ");
        if (!this.field) {
            this.box.value = "";
            this.sent = "";
        }
        this.kind(type === "password", hint);
        // No mouse events follow the touch: one would move the focus to the canvas.
        if (e.cancelable) e.preventDefault();
        this.place();
        this.box.focus({preventScroll: true});
        // A tap the game did not take after all (something moved over the field) lets go again.
        const at = ++this.sinceFocus;
        setTimeout(() => { if (at === this.sinceFocus && !this.field) this.box.blur(); }, 500);
        return true;
    },

    // The finger is off the screen: a tap that went to no field lets the box go.
    released(x, y, e) {
        this.pressed = false;
        if (this.lifted(x, y, e) || this.field) return;
        this.box.blur();
        this.keepInView();
    },

    // The game's word on its focused field, after every frame that changed it; null: none.
    update(field) {
        this.field = field;
        if (!field) {
            // A finger pressed from one field onto the next: the keyboard stays up and the
            // canvas stays put under the finger until it lifts.
            if (this.pressed) return;
            this.box.blur();
            this.keepInView();
            return;
        }
        this.kind(field.password, field.hint);
        // The game's text comes back into the box, except while an input method composes there.
        if (!this.composing && field.text !== this.sent) {
            this.box.value = field.text;
            this.sent = field.text;
        }
        this.place();
        // A field the game focused itself (Tab): the keyboard, if up, stays with the box.
        if (document.activeElement !== this.box) this.box.focus({preventScroll: true});
        this.keepInView();
    },

    // The box sits where the field is drawn, so the browser's own bubbles point at it.
    place() {
        const f = this.field;
        if (!f) return;
        const c = this.canvas(), r = this.canvasRect();
        const sx = r.width / c.width, sy = r.height / c.height;
        const s = this.box.style;
        s.left = r.left + f.x * sx + "px";
        s.top = r.top + f.y * sy - this.shift + "px";
        s.width = Math.max(1, f.w * sx) + "px";
        s.height = Math.max(1, f.h * sy) + "px";
    },

    // A keyboard over the page shrinks the visual viewport: the canvas moves up just far enough
    // that the focused field stays in sight above it, and back when the keyboard goes.
    keepInView() {
        const vv = globalThis.visualViewport, f = this.field;
        let shift = 0;
        if (vv && f) {
            const c = this.canvas(), r = this.canvasRect();
            const sy = r.height / c.height, margin = 12;
            const top = r.top + f.y * sy, bottom = top + f.h * sy;
            const visibleTop = vv.offsetTop, visibleBottom = vv.offsetTop + vv.height;
            if (bottom + margin > visibleBottom)
                shift = Math.max(0, Math.min(bottom + margin - visibleBottom, top - visibleTop - margin));
        }
        if (shift === this.shift) return;
        this.shift = shift;
        this.canvas().style.transform = shift ? `translateY(${-shift}px)` : "";
        this.place();
    },
};

Module.bricksTextField = (field) => BricksTextInput.update(field);
(function() {
    const t = BricksTextInput;
    const start = () => {
        t.make();
        document.addEventListener("touchstart", () => { t.pressed = true; }, {capture: true});
        document.addEventListener("touchend", (e) => {
            const p = e.changedTouches[0];
            if (p && e.touches.length === 0) t.released(p.clientX, p.clientY, e);
        }, {capture: true, passive: false});
        document.addEventListener("touchcancel", (e) => {
            if (e.touches.length === 0) t.released(-1, -1, e);
        }, {capture: true});
        document.addEventListener("pointerup", (e) => {
            if (e.pointerType !== "touch") t.lifted(e.clientX, e.clientY, e);
        }, {capture: true});
        if (globalThis.visualViewport) {
            visualViewport.addEventListener("resize", () => t.keepInView());
            visualViewport.addEventListener("scroll", () => t.keepInView());
        }
    };
    if (document.body) start();
    else addEventListener("DOMContentLoaded", start);
})();
