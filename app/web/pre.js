// Runs inside the game's module before the game starts: the data folder and the secrets are
// loaded from IndexedDB first, so the game reads its record and its login as on a desktop.

// The secrets (the account password and token) of each profile, encrypted as one set with
// AES-GCM. The key is made non-extractable and kept in IndexedDB as a CryptoKey object: the
// browser can use it but hands its bytes to nobody, script included, so a copy of the browser's
// files gives away only ciphertext. Nothing goes to localStorage.
var BricksSecrets = {
    request(r) {
        return new Promise((resolve, reject) => {
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
        });
    },
    store(mode) {
        return this.db.transaction("kv", mode).objectStore("kv");
    },
    async open() {
        const r = indexedDB.open("bricks-secrets", 1);
        r.onupgradeneeded = () => r.result.createObjectStore("kv");
        this.db = await this.request(r);
        this.key = await this.request(this.store("readonly").get("key"));
        if (!this.key) {
            this.key = await crypto.subtle.generateKey({name: "AES-GCM", length: 256}, false,
                                                       ["encrypt", "decrypt"]);
            await this.request(this.store("readwrite").put(this.key, "key"));
        }
        this.sets = {};
        const sealed = await this.request(this.store("readonly").get("secrets"));
        if (sealed) {
            try {
                const plain = await crypto.subtle.decrypt({name: "AES-GCM", iv: sealed.iv},
                                                          this.key, sealed.data);
                this.sets = JSON.parse(new TextDecoder().decode(plain));
            } catch (e) {
                // A set that does not decrypt (another key, damaged) is of no use to anyone.
                console.warn("bricks: the stored login could not be read; it is forgotten");
            }
        }
        this.persistent = true;
        this.saving = Promise.resolve();
        return this;
    },
    get(profile, key) {
        const set = this.sets[profile];
        return set && typeof set[key] === "string" ? set[key] : null;
    },
    // Changes go out one after another, each the whole set sealed again under a fresh IV.
    set(profile, key, value) {
        const set = this.sets[profile] || (this.sets[profile] = {});
        if (value === null)
            delete set[key];
        else
            set[key] = value;
        const plain = new TextEncoder().encode(JSON.stringify(this.sets));
        this.saving = this.saving.then(async () => {
            const iv = crypto.getRandomValues(new Uint8Array(12));
            const data = await crypto.subtle.encrypt({name: "AES-GCM", iv: iv}, this.key, plain);
            await this.request(this.store("readwrite").put({iv: iv, data: data}, "secrets"));
        }).catch((e) => console.warn("bricks: the login could not be stored: " + e));
    },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    ENV.BRICKS_ASSETS = "/assets";
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("bricks-data");
    FS.syncfs(true, function(err) {
        if (err) console.warn("bricks: the stored record could not be loaded: " + err);
        removeRunDependency("bricks-data");
    });
    addRunDependency("bricks-secrets");
    const opened = (typeof indexedDB !== "undefined" && globalThis.crypto && crypto.subtle)
                       ? BricksSecrets.open()
                       : Promise.reject(new Error("no IndexedDB or Web Crypto"));
    opened.then((s) => { Module.bricksSecrets = s; },
                (e) => console.warn("bricks: logins cannot be kept: " + e))
        .finally(() => removeRunDependency("bricks-secrets"));
});

// SDL's Web Audio backend asks for this (a newer compiler's library has it): browsers start
// audio only after the player has touched the page, so the sound starts on the first touch,
// click or key. The page stops it while hidden; it is not started again behind the player's back.
function autoResumeAudioContext(ctx) {
    const resume = () => {
        if (ctx.state === "suspended" && document.visibilityState === "visible") ctx.resume();
    };
    for (const type of ["touchstart", "touchend", "mousedown", "keydown"])
        document.addEventListener(type, resume, {capture: true});
}
