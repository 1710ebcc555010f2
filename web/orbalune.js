// The page around the game: the tab lock, the files the game reads, the saves in IndexedDB, the frame
// loop (drawn while the tab is seen, caught up in whole steps while it is hidden), sound after the
// first tap, fullscreen, save export and import, and the automation hook window.orbalune. Its texts
// are those of page-texts.js, in the game's language once the saves tell it.
'use strict';
(() => {
  const LOCK = 'orbalune-game';
  const SAVE_DIR = '/save';
  const SYNC_EVERY_MS = 1000;    // the game saves once a second; IndexedDB follows as often
  const HIDDEN_WAKE_MS = 1000;   // the browser stretches this to a second, later to a minute

  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const saves = document.getElementById('saves');
  const storageLine = document.getElementById('storage');
  // Without page-texts.js (a server that did not send it) the keys show, and start() says why.
  const texts = window.orbalunePageTexts || {
    say: (key, values = []) => [key, ...values].join(' '), setLanguage() {}, onChange() {}, language: () => 'ko',
  };
  let Module = null;
  let longestFrame = 0;           // seconds a drawn frame plays at most (the game's own limit)
  let running = false;
  let clockShift = 0;            // seconds the page's clock was moved on (tests: hook.advanceClock)
  let releaseLock = null;
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('orbalune') : null;

  const now = () => performance.now() / 1000 + clockShift;

  const hook = window.orbalune = {
    ready: false,
    status: 'loading',
    error: null,
    // The same JSON as the command line's --summary (null before the game runs).
    summary() { return Module && running ? JSON.parse(Module.ccall('orbalune_summary', 'string', [], [])) : null; },
    // One play-script line without its time, e.g. run("press GMMove.MainStart"). Returns "" when done,
    // else what was wrong or found nothing to act on.
    run(line) {
      if (!Module || !running) throw new Error('the game is not running here (' + hook.status + ')');
      return Module.ccall('orbalune_run', 'string', ['string'], [String(line)]);
    },
    // The sign-in kept for a game-services server, { server, account, token }, or null (web/account.js).
    servicesAccount() { return Module && running ? JSON.parse(Module.ccall('orbalune_account', 'string', [], [])) : null; },
    // Keeps a sign-in to `server` and restarts the game on that server's cloud: "" when done, else the reason.
    useServices(server, account, token) { return restartAfter(() => Module.ccall('orbalune_sign_in', 'string',
      ['string', 'string', 'string'], [String(server), String(account), String(token)])); },
    // Forgets the sign-in and restarts the game on this browser's cloud.
    forgetServices() { return restartAfter(() => { Module.ccall('orbalune_sign_out', null, [], []); return ''; }); },
    // Calls `then` once the game runs (at once when it does).
    whenRunning(then) { if (running) then(); else whenRunningCalls.push(then); },
    // Moves the page's clock on by `seconds`, as if that much time had passed (for tests of the
    // hidden-tab catch-up).
    advanceClock(seconds) { clockShift += Number(seconds) || 0; },
    // Replaces files of the saved folder ({ 'prefs.store': Uint8Array, ... }: a desktop data
    // directory's files) and reloads; the running game writes nothing more before that.
    loadDataDir(files) {
      if (!Module || !running) throw new Error('the game is not running here (' + hook.status + ')');
      running = false;
      for (const [name, bytes] of Object.entries(files)) {
        if (!/^[A-Za-z0-9._-]+$/.test(name)) throw new Error('not a file name: ' + name);
        Module.FS.writeFile(SAVE_DIR + '/' + name, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
      }
      return new Promise((resolve) => persist(() => { resolve(true); location.reload(); }));
    },
    // How long the drawn frames took in the page (the game's frame and its drawing), in milliseconds.
    frameTimes() {
      const sorted = frameMs.slice().sort((a, b) => a - b);
      const at = (q) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : null;
      return { count: sorted.length, median: at(0.5), p95: at(0.95), max: sorted.length ? sorted[sorted.length - 1] : null };
    },
    // The sound's state: "suspended" until the first tap, click or key, then "running".
    soundState() {
      const sdl = Module && Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    },
    // Milliseconds from the navigation to the first frame drawn.
    firstFrameMs: null,
    // Seconds of play caught up while hidden, wake by wake (tests and curious players).
    hiddenPlayed: 0,
    hiddenWakes: 0,
  };
  const frameMs = [];
  const whenRunningCalls = [];

  // Saves, does `change` (which answers "" or why it could not), and when it could, keeps the saved
  // folder in IndexedDB and reloads: the game starts again with what changed.
  function restartAfter(change) {
    if (!Module || !running) return 'the game is not running here (' + hook.status + ')';
    Module.ccall('orbalune_save', null, [], []);
    const why = change();
    if (why) return why;
    running = false;
    persist(() => location.reload());
    return '';
  }

  // The message over the page: paragraphs and buttons by their text's key (they follow a change of
  // language), and a reason as it came, in a box of its own.
  function show(paragraphs, buttons = [], reason = null) {
    message.replaceChildren();
    const add = (tag, key, text) => {
      const element = document.createElement(tag);
      if (key) element.dataset.text = key;
      element.textContent = key ? texts.say(key) : text;
      message.appendChild(element);
      return element;
    };
    for (const key of paragraphs) add('p', key);
    if (reason !== null) add('pre', null, reason);
    for (const [key, action] of buttons) add('button', key).addEventListener('click', action);
    message.hidden = false;
  }

  function fail(reason) {
    if (hook.status === 'error') return;
    running = false;
    hook.status = 'error';
    hook.error = String(reason);
    console.error('orbalune: ' + reason);
    show(['cannotStart'], [['reload', () => location.reload()]], String(reason));
  }
  window.addEventListener('error', (e) => { if (!hook.ready) fail(e.message || 'a script failed'); });
  window.addEventListener('unhandledrejection', (e) => { if (!hook.ready) fail((e.reason && e.reason.message) || e.reason); });

  async function fetchBytes(name) {
    let response;
    try {
      response = await fetch(name, { cache: 'no-cache' });
    } catch (e) {
      throw new Error(name + ': cannot be fetched (' + e.message + ')');
    }
    if (!response.ok) throw new Error(name + ': the server answered ' + response.status + ' ' + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  // --- Saves in IndexedDB ------------------------------------------------------------------------
  let syncing = false, syncAgain = false;
  // `done` runs once a write that began after this call has ended: a call during a write waits for
  // the one after it (which holds what changed meanwhile), and is never dropped.
  const afterSync = [];
  function persist(done) {
    if (!Module) return;
    if (done) afterSync.push(done);
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    const waiting = afterSync.splice(0);
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('orbalune: saving to IndexedDB failed', err);
      for (const then of waiting) then(err);
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }
  function saveNow(done) {
    if (running) Module.ccall('orbalune_save', null, [], []);
    persist(done);
  }

  async function askToKeepStorage() {
    // The settings' row in the game says it short; the page's row above it says what to do.
    let kept = false;
    try {
      kept = !!(navigator.storage && navigator.storage.persist && await navigator.storage.persist());
    } catch (e) {
      kept = false;
    }
    hook.storagePersisted = kept;
    storageLine.dataset.text = kept ? 'storageKept' : 'storageRefused';
    storageLine.textContent = texts.say(storageLine.dataset.text);
    tellStorage();
  }
  // The game shows the page's text as it is: the page says it again in each language it changes to.
  function tellStorage() {
    if (!Module || hook.storagePersisted === undefined) return;
    const short = texts.say(hook.storagePersisted ? 'storageKeptShort' : 'storageRefusedShort');
    Module.ccall('orbalune_storage_text', null, ['string'], [short]);
  }
  texts.onChange(tellStorage);

  // --- The frame loop --------------------------------------------------------------------------------
  let last = 0;
  function catchUp() {
    const t = now();
    const due = t - last;
    const played = Module.ccall('orbalune_catch_up', 'number', ['number'], [due]);
    // A remainder below one step waits for the next wake; what lies beyond one wake's limit is dropped.
    last = due - played < 0.02 ? last + played : t;
    return played;
  }
  function frame() {
    if (!running) return;
    if (!document.hidden) {
      const t = now();
      const elapsed = t - last;
      if (elapsed > longestFrame) {
        catchUp();                      // back from hidden: the time since the last wake first
        Module.ccall('orbalune_frame', null, ['number'], [0]);
      } else {
        last = t;
        const begin = performance.now();
        Module.ccall('orbalune_frame', null, ['number'], [elapsed]);
        frameMs.push(performance.now() - begin);
        if (frameMs.length > 600) frameMs.shift();
      }
    }
    requestAnimationFrame(frame);
  }
  function hiddenWake() {
    if (!running || !document.hidden) return;
    hook.hiddenPlayed += catchUp();
    hook.hiddenWakes += 1;
    persist();
  }

  // --- Sound, fullscreen, focus ------------------------------------------------------------------------
  function resumeSound() {
    const sdl = Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown', 'click']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }
  let fullscreenWanted = null;
  function setFullscreen(on) {
    fullscreenWanted = null;
    if (on && !document.fullscreenElement) {
      const target = document.documentElement;
      (target.requestFullscreen ? target.requestFullscreen() : Promise.reject(new Error('no fullscreen')))
        .catch(() => { fullscreenWanted = true; });   // not inside a tap: the next one asks again
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }
  window.addEventListener('pointerup', () => { if (fullscreenWanted) setFullscreen(true); }, { capture: true });
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.stopPropagation();
    setFullscreen(!document.fullscreenElement);
  });
  let wakeLock = null;
  function keepAwake() {
    if (wakeLock || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      lock.addEventListener('release', () => { wakeLock = null; });
    }).catch(() => {});
  }

  // --- Save export and import ---------------------------------------------------------------------------
  // The saved game's record as bytes; throws with the reason when there is none to export.
  function exportSave() {
    if (!Module || !running) throw new Error('the game is not running here (' + hook.status + ')');
    const file = '/tmp/orbalune-save.bin';
    const why = Module.ccall('orbalune_save_file', 'string', ['string', 'string'], ['export', file]);
    if (why) throw new Error(why);
    const bytes = Module.FS.readFile(file);
    Module.FS.unlink(file);
    return bytes;
  }
  // Checks the bytes with the game's strict reader: "" and a reload when they were taken, else the
  // reason (and nothing changed).
  function importSave(bytes) {
    if (!Module || !running) return 'the game is not running here (' + hook.status + ')';
    const file = '/tmp/orbalune-import.bin';
    Module.FS.writeFile(file, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    const why = Module.ccall('orbalune_save_file', 'string', ['string', 'string'], ['import', file]);
    Module.FS.unlink(file);
    if (why) return why;
    running = false;                   // nothing may write over the imported save before the reload
    persist(() => location.reload());
    return '';
  }
  hook.exportSave = exportSave;
  hook.importSave = importSave;
  document.getElementById('export').addEventListener('click', () => {
    let bytes;
    try {
      bytes = exportSave();
    } catch (e) {
      alert(texts.say('exportFailed', [e.message]));
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = 'orbalune-save.bin';
    document.body.appendChild(a);
    a.click();
    setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  });
  const importFile = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', () => importFile.click());
  importFile.addEventListener('change', async () => {
    const chosen = importFile.files[0];
    importFile.value = '';
    if (!chosen) return;
    const why = importSave(new Uint8Array(await chosen.arrayBuffer()));
    if (why) alert(texts.say('importRefused', [why]));
  });

  // --- One tab at a time ------------------------------------------------------------------------------
  function elsewhere(paragraphs) {
    hook.status = 'elsewhere';
    show(paragraphs, [['continueHere', takeOver]]);
  }
  function takeOver() {
    show(['takingOver']);
    if (channel) channel.postMessage({ type: 'take-over' });
    navigator.locks.request(LOCK, () => new Promise((release) => { releaseLock = release; location.reload(); }));
  }
  if (channel) {
    channel.addEventListener('message', (e) => {
      if (!e.data || e.data.type !== 'take-over' || !releaseLock) return;
      const release = releaseLock;
      releaseLock = null;
      saveNow(() => {
        running = false;
        elsewhere(['movedAway']);
        release();
      });
    });
  }
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);   // no Web Locks: one tab is all we can know of
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch(() => resolve(true));
    });
  }

  // --- Start-up -----------------------------------------------------------------------------------------
  // The language the player chose, once the saves are in: `language = "en"` in the settings file (ours,
  // so a line is enough); without it the page keeps the browser's.
  function followSettings(m) {
    let settings;
    try {
      settings = m.FS.readFile(SAVE_DIR + '/settings.toml', { encoding: 'utf8' });
    } catch (e) {
      return;                           // no settings yet
    }
    const chosen = /^[ \t]*language[ \t]*=[ \t]*"([a-z]+)"/m.exec(settings);
    if (chosen) texts.setLanguage(chosen[1]);
  }
  async function start() {
    if (!(await takeLock())) {
      elsewhere(['openElsewhere', 'notTwice']);
      return;
    }
    if (!window.createOrbalune) throw new Error('game.js: not loaded (the server did not send it)');
    if (!window.orbalunePageTexts) throw new Error('page-texts.js: not loaded (the server did not send it)');
    const [scene, font] = await Promise.all([fetchBytes('scene.toml'), fetchBytes('font.ttf')]);
    let loadError = null;
    Module = await createOrbalune({
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        loadError = /wasm/.test(String(what)) && !hook.ready
          ? 'game.wasm: the game cannot be loaded from the server (' + what + ')' : 'the game stopped: ' + what;
        fail(loadError);
      },
      orbaluneFail: fail,
      orbaluneEnded: () => {
        running = false;
        hook.status = 'ended';
        persist();
        show(['ended'], [['startAgain', () => location.reload()]]);
      },
      orbaluneSettingsShown: (shown) => { saves.hidden = !shown; },
      orbaluneFocused: () => !document.hidden && document.hasFocus(),
      orbaluneIsFullscreen: () => !!document.fullscreenElement,
      orbaluneSetFullscreen: setFullscreen,
      orbaluneOpenAccount: () => { if (hook.openAccount) hook.openAccount(); },
      orbaluneKeepAwake: keepAwake,
      orbaluneLanguage: (code) => texts.setLanguage(code),
      preRun: [(m) => {
        m.FS.mkdir('/data');
        m.FS.writeFile('/data/scene.toml', scene);
        m.FS.writeFile('/data/font.ttf', font);
        m.FS.mkdir(SAVE_DIR);
        m.FS.mount(m.IDBFS, {}, SAVE_DIR);
        m.addRunDependency('saves');
        m.FS.syncfs(true, (err) => {
          if (err) fail('the saves in IndexedDB cannot be read: ' + err);
          else followSettings(m);
          m.removeRunDependency('saves');
        });
      }],
    }).catch((e) => { throw new Error(loadError || ('game.wasm: ' + (e && e.message ? e.message : e))); });
    if (hook.status === 'error') return;
    askToKeepStorage();
    const code = Module.callMain([]);
    if (code !== 0 || hook.status === 'error') {
      if (hook.status !== 'error') fail('the game did not start (exit ' + code + ')');
      return;
    }
    longestFrame = Module.ccall('orbalune_longest_frame', 'number', [], []);
    running = true;
    message.hidden = true;
    hook.status = 'running';
    hook.firstFrameMs = performance.now();
    hook.ready = true;
    canvas.focus();
    last = now();
    requestAnimationFrame(frame);
    setInterval(() => { if (running && !document.hidden) persist(); }, SYNC_EVERY_MS);
    setInterval(hiddenWake, HIDDEN_WAKE_MS);
    document.addEventListener('visibilitychange', () => {
      if (!running) return;
      if (document.hidden) saveNow(); else keepAwake();
    });
    window.addEventListener('pagehide', () => { if (running) saveNow(); });
    for (const then of whenRunningCalls.splice(0)) then();
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('orbalune: no offline copy: ' + e));
  }
  start().catch((e) => fail(e && e.message ? e.message : e));
})();
