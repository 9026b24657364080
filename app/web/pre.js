// Runs inside the game's module before the game starts: the data folder and the secrets are
// loaded from IndexedDB first, so the game reads its record and its login as on a desktop.

function bricksRequest(r) {
    return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
    });
}

// The record's database file, kept in IndexedDB in pieces of 4 KiB. Only one tab may hold it
// (a Web Lock), or two copies would overwrite each other. Each commit of the game's SQLite is
// one transaction begun in the commit itself (BrowserStorageWeb.cpp): the pieces it changed, and
// the file's size and write number under its name. IndexedDB applies a transaction whole or not
// at all, so a start never loads half a commit.
var BricksRecord = {
    piece: 4096,
    folder: "/data/",
    held: {},    // name: {size, version} of the files stored when the page opened
    latest: {},  // name: the number of the latest write begun
    times: [],   // milliseconds from each commit to IndexedDB's word, for the tests
    // True once the record is in the file system; false when another tab holds it.
    async start() {
        if (!await this.own()) return false;
        const r = indexedDB.open("bricks-record", 1);
        r.onupgradeneeded = () => {
            r.result.createObjectStore("files");
            r.result.createObjectStore("pieces");
        };
        const db = await bricksRequest(r);
        const tx = db.transaction(["files", "pieces"], "readonly");
        const [names, heads, keys, pieces] = await Promise.all([
            bricksRequest(tx.objectStore("files").getAllKeys()),
            bricksRequest(tx.objectStore("files").getAll()),
            bricksRequest(tx.objectStore("pieces").getAllKeys()),
            bricksRequest(tx.objectStore("pieces").getAll()),
        ]);
        const files = {};
        names.forEach((name, i) => {
            const size = heads[i] && heads[i].size;
            if (!this.inFolder(name) || !Number.isSafeInteger(size) || size < 0 || size > 1 << 30) {
                console.warn("bricks: a stored file of the record is unreadable and left out");
                return;
            }
            this.held[name] = heads[i];
            files[name] = new Uint8Array(size);
        });
        // A piece that is missing or damaged leaves zeros: the store then finds the file damaged,
        // sets it aside and starts a new record, as on the desktop.
        keys.forEach((key, i) => {
            const file = Array.isArray(key) && files[key[0]];
            const at = file && Number.isSafeInteger(key[1]) ? key[1] * this.piece : -1;
            if (at < 0 || at >= file.length || !(pieces[i] instanceof Uint8Array)) return;
            file.set(pieces[i].subarray(0, Math.min(this.piece, file.length - at)), at);
        });
        for (const name in files) this.put(name, files[name]);
        if (!names.length) await this.bringOver();
        this.db = db;
        return true;
    },
    inFolder(name) {
        return typeof name === "string" && name.startsWith(this.folder) &&
               !name.split("/").includes("..");
    },
    put(name, bytes) {
        FS.mkdirTree(name.slice(0, name.lastIndexOf("/")));
        FS.writeFile(name, bytes);
    },
    // The record's lock, held for the page's life. A reload of this same tab may find its old
    // page not yet gone, so a taken lock is asked for again a few times before giving up.
    async own() {
        if (!navigator.locks) {
            console.warn("bricks: this browser cannot tell the game's tabs apart");
            return true;
        }
        for (let attempt = 0; attempt < 6; ++attempt) {
            if (attempt) await new Promise((r) => setTimeout(r, 300));
            const got = await new Promise((resolve) => {
                navigator.locks.request("bricks-record", {ifAvailable: true}, (lock) => {
                    resolve(!!lock);
                    return lock ? new Promise(() => {}) : null;
                });
            });
            if (got) return true;
        }
        return false;
    },
    // The record an older build kept: the data folder as a file system in IndexedDB. It is read
    // into the folder, goes out whole with the first commit, and is deleted once that is stored.
    async bringOver() {
        const name = "/data";
        if (indexedDB.databases && !(await indexedDB.databases()).some((d) => d.name === name))
            return;
        let db;
        try {
            db = await new Promise((resolve, reject) => {
                const r = indexedDB.open(name);
                r.onupgradeneeded = () => r.transaction.abort();  // there is none: make none
                r.onsuccess = () => resolve(r.result);
                r.onerror = () => reject(r.error);
            });
        } catch (e) {
            return;
        }
        try {
            if (!db.objectStoreNames.contains("FILE_DATA")) return;
            const store = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA");
            const [keys, entries] = await Promise.all([bricksRequest(store.getAllKeys()),
                                                       bricksRequest(store.getAll())]);
            keys.forEach((key, i) => {
                const e = entries[i];
                if (this.inFolder(key) && e && (e.mode & 0o170000) === 0o100000 &&
                    e.contents instanceof Uint8Array)
                    this.put(key, e.contents);
            });
            this.olderRecord = name;
        } catch (e) {
            console.warn("bricks: the record of an older version could not be read: " + e);
        } finally {
            db.close();
        }
    },
    holds(name) {
        return name in this.held ? 1 : 0;
    },
    write(name, number, pieces, size) {
        if (!this.db) return 0;
        this.latest[name] = number;
        this.send(name, number, pieces, size, performance.now(), 0);
        return 1;
    },
    send(name, number, pieces, size, since, attempt) {
        const refused = (e) => {
            Module._bricks_storage_written(number, 0, 0);
            if (attempt === 0) console.warn("bricks: the record could not be stored: " + e);
            // A later write carries these pieces too; only the latest one is tried again.
            setTimeout(() => {
                if (this.latest[name] === number)
                    this.send(name, number, pieces, size, since, attempt + 1);
            }, Math.min(250 * 2 ** attempt, 10000));
        };
        let tx;
        try {
            // Strict: stored on the disk, not only handed to the system, as a desktop commit is.
            tx = this.db.transaction(["files", "pieces"], "readwrite", {durability: "strict"});
            const store = tx.objectStore("pieces");
            for (const piece of pieces) store.put(piece[1], [name, piece[0]]);
            store.delete(IDBKeyRange.bound([name, Math.ceil(size / this.piece)], [name, Infinity]));
            tx.objectStore("files").put({size: size, version: number}, name);
        } catch (e) {
            refused(e);
            return;
        }
        tx.oncomplete = () => {
            const ms = performance.now() - since;
            if (this.times.length < 10000) this.times.push(ms);
            Module._bricks_storage_written(number, 1, ms);
            if (this.olderRecord) {
                indexedDB.deleteDatabase(this.olderRecord);
                this.olderRecord = null;
            }
        };
        tx.onabort = () => refused(tx.error);
        // Sent now, not when the frame's script returns.
        if (tx.commit) tx.commit();
    },
};

// The secrets (the account password and token) of each profile, encrypted as one set with
// AES-GCM. The key is made non-extractable and kept in IndexedDB as a CryptoKey object: the
// browser can use it but hands its bytes to nobody, script included, so a copy of the browser's
// files gives away only ciphertext. Nothing goes to localStorage.
var BricksSecrets = {
    request(r) {
        return bricksRequest(r);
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
    addRunDependency("bricks-data");
    const loaded = typeof indexedDB !== "undefined"
                       ? BricksRecord.start()
                       : Promise.reject(new Error("no IndexedDB"));
    loaded.then((mine) => {
        Module.bricksRecord = BricksRecord;
        if (mine) return true;
        // The other tab keeps playing on the record; this one never starts, so writes nothing.
        Module.bricksElsewhere = true;
        Module.setStatus = () => {};
        document.getElementById("status").textContent =
            "The game is open in another tab. Close it there, then reload this page to play here.";
        return false;
    }, (e) => {
        console.warn("bricks: the stored record could not be loaded: " + e);
        return true;
    }).then((start) => { if (start) removeRunDependency("bricks-data"); });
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
