// The page's sign-in to a game-services server (orbalune-services): an account of its own, an existing
// one by name and password, or a one-time code shown by a device already signed in. The server answers
// with a token; the game keeps it in the saved folder (never the password) and plays its cloud save,
// leaderboards and achievements on that server from the restart that follows. Opened from the page's
// row of the settings, or at once when the page's address names a server: ?services=http://HOST:PORT.
'use strict';
(() => {
  const T = window.orbalunePageTexts;
  const hook = window.orbalune;
  const DEFAULT_SERVER = 'http://127.0.0.1:8090';
  const ANSWER_MS = 10000;

  T.add({
    account: { ko: '클라우드 계정', en: 'Cloud account' },
    accountServer: { ko: '서버', en: 'Server' },
    accountName: { ko: '이름', en: 'Name' },
    accountPassword: { ko: '비밀번호', en: 'Password' },
    accountSignIn: { ko: '로그인', en: 'Sign in' },
    accountCreate: { ko: '새 계정 만들기', en: 'Create an account' },
    accountOrCode: { ko: '또는 다른 기기에서 받은 코드로', en: 'or with a code from another device' },
    accountJoin: { ko: '코드로 연결', en: 'Join with the code' },
    accountWho: { ko: '{0} · {1}', en: '{0} · {1}' },
    accountOffer: { ko: '다른 기기 연결 코드 받기', en: 'Get a code for another device' },
    accountCode: { ko: '다른 기기에서 {1}분 안에 입력하세요: {0}', en: 'Enter it on the other device within {1} min: {0}' },
    accountSignOut: { ko: '로그아웃', en: 'Sign out' },
    accountClose: { ko: '닫기', en: 'Close' },
    accountWorking: { ko: '서버에 묻는 중…', en: 'Asking the server…' },
    accountRestart: { ko: '로그인했습니다. 게임을 다시 시작합니다…', en: 'Signed in. The game restarts…' },
    accountSignedOut: { ko: '로그아웃했습니다. 게임을 다시 시작합니다…', en: 'Signed out. The game restarts…' },
    accountNoServer: { ko: '서버에 연결할 수 없습니다 ({0}): 주소와 서버가 켜져 있는지 확인하세요',
                       en: 'The server cannot be reached ({0}): check the address and that it is running' },
    accountRefused: { ko: '서버가 거절했습니다: {0}', en: 'The server refused: {0}' },
    accountBadServer: { ko: '서버 주소는 http://HOST:PORT 또는 https://HOST 입니다',
                        en: 'A server address is http://HOST:PORT or https://HOST' },
    accountNeeds: { ko: '이름과 비밀번호를 입력하세요', en: 'Enter a name and a password' },
    accountNeedsCode: { ko: '코드를 입력하세요', en: 'Enter the code' },
  });

  // --- The panel ------------------------------------------------------------------------------------
  const panel = document.createElement('div');
  panel.id = 'account';
  panel.hidden = true;
  panel.setAttribute('role', 'dialog');
  document.body.appendChild(panel);

  function element(tag, attributes = {}, key = null) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    if (key) {
      made.dataset.text = key;
      made.textContent = T.say(key);
    }
    return made;
  }
  function field(key, attributes) {
    const label = element('label');
    label.append(element('span', {}, key), element('input', attributes));
    return label;
  }

  const title = element('h2', {}, 'account');
  const signInForm = element('form', { id: 'account-signin', autocomplete: 'on' });
  signInForm.append(
    field('accountServer', { id: 'account-server', type: 'url', spellcheck: 'false', inputmode: 'url' }),
    field('accountName', { id: 'account-name', autocomplete: 'username', spellcheck: 'false', autocapitalize: 'none' }),
    field('accountPassword', { id: 'account-password', type: 'password', autocomplete: 'current-password' }),
    element('button', { id: 'account-signin-button', type: 'submit' }, 'accountSignIn'),
    element('button', { id: 'account-create', type: 'button' }, 'accountCreate'),
    element('p', { class: 'or' }, 'accountOrCode'),
    element('input', { id: 'account-code', placeholder: 'ABCD-EFGH', spellcheck: 'false', autocapitalize: 'characters' }),
    element('button', { id: 'account-join', type: 'button' }, 'accountJoin'));
  const signedIn = element('div', { id: 'account-signed-in' });
  const who = element('p', { id: 'account-who' });
  const codeShown = element('p', { id: 'account-code-shown' });
  signedIn.append(who, element('button', { id: 'account-offer', type: 'button' }, 'accountOffer'), codeShown,
                  element('button', { id: 'account-signout', type: 'button' }, 'accountSignOut'));
  const status = element('p', { id: 'account-status', role: 'status' });
  const close = element('button', { id: 'account-close', type: 'button' }, 'accountClose');
  panel.append(title, signInForm, signedIn, status, close);
  const $ = (id) => document.getElementById(id);

  // The game's keys stay out of the panel's fields (and the fields' typing out of the game).
  for (const type of ['keydown', 'keyup', 'keypress']) panel.addEventListener(type, (e) => e.stopPropagation());

  const asked = new URLSearchParams(location.search).get('services');
  const normalServer = (text) => {
    const url = String(text || '').trim().replace(/\/+$/, '');
    return /^https?:\/\/[^/?#\s]+$/i.test(url) ? url : null;
  };

  function showState() {
    const kept = hook.servicesAccount();
    signInForm.hidden = !!kept;
    signedIn.hidden = !kept;
    if (kept) who.textContent = T.say('accountWho', [kept.account, kept.server]);
    else if (!$('account-server').value) $('account-server').value = normalServer(asked) || DEFAULT_SERVER;
  }
  function open() {
    codeShown.textContent = '';
    status.textContent = '';
    showState();
    panel.hidden = false;
    (signInForm.hidden ? $('account-offer') : ($('account-name').value ? $('account-password') : $('account-name'))).focus();
  }
  close.addEventListener('click', () => { panel.hidden = true; });
  const opener = $('account-open');
  opener.dataset.text = 'account';
  opener.textContent = T.say('account');
  opener.addEventListener('click', open);
  hook.openAccount = open;  // the game's cloud row

  // --- Talking to the server ---------------------------------------------------------------------------
  // The answer's JSON; throws with a text for the player when there is none or the server refused.
  async function ask(server, method, path, body, token) {
    const headers = {};
    if (body) headers['Content-Type'] = 'application/json';
    if (token) headers.Authorization = 'Bearer ' + token;
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), ANSWER_MS);
    let response;
    try {
      response = await fetch(server + path, { method, headers, body: body ? JSON.stringify(body) : undefined,
                                              signal: stop.signal, cache: 'no-store', credentials: 'omit' });
    } catch (e) {
      throw new Error(T.say('accountNoServer', [server]));
    } finally {
      clearTimeout(timer);
    }
    const text = await response.text();
    let answer = null;
    try { answer = text ? JSON.parse(text) : {}; } catch (e) { answer = null; }
    if (!response.ok || !answer) {
      throw new Error(T.say('accountRefused', [(answer && answer.message) || (response.status + ' ' + response.statusText)]));
    }
    return answer;
  }

  let busy = false;
  async function work(what) {
    if (busy) return;
    busy = true;
    status.textContent = T.say('accountWorking');
    for (const b of panel.querySelectorAll('button')) b.disabled = true;
    try {
      await what();
    } catch (e) {
      status.textContent = e.message;
    } finally {
      busy = false;
      for (const b of panel.querySelectorAll('button')) b.disabled = false;
    }
  }

  // Signs in by name and password (`path` /v1/sessions), a new account (/v1/accounts) or a code.
  function signIn(path, body) {
    const server = normalServer($('account-server').value);
    if (!server) { status.textContent = T.say('accountBadServer'); return; }
    work(async () => {
      const answer = await ask(server, 'POST', path, body);
      $('account-password').value = '';
      const why = hook.useServices(server, answer.account, answer.token);
      if (why) throw new Error(why);
      status.textContent = T.say('accountRestart');
    });
  }
  function byPassword(path) {
    const name = $('account-name').value.trim();
    const password = $('account-password').value;
    if (!name || !password) { status.textContent = T.say('accountNeeds'); return; }
    signIn(path, { name, password });
  }
  signInForm.addEventListener('submit', (e) => { e.preventDefault(); byPassword('/v1/sessions'); });
  $('account-create').addEventListener('click', () => byPassword('/v1/accounts'));
  $('account-join').addEventListener('click', () => {
    const code = $('account-code').value.trim();
    if (!code) { status.textContent = T.say('accountNeedsCode'); return; }
    signIn('/v1/sessions/link', { code });
  });

  $('account-offer').addEventListener('click', () => work(async () => {
    const kept = hook.servicesAccount();
    const answer = await ask(kept.server, 'POST', '/v1/link-codes', { }, kept.token);
    codeShown.textContent = T.say('accountCode', [answer.code, Math.round((answer.expires_in || 600) / 60)]);
    status.textContent = '';
  }));
  $('account-signout').addEventListener('click', () => work(async () => {
    const kept = hook.servicesAccount();
    // The token is forgotten here whatever the server says; revoked there when it can be reached.
    if (kept) await ask(kept.server, 'DELETE', '/v1/sessions/current', null, kept.token).catch(() => null);
    hook.forgetServices();
    status.textContent = T.say('accountSignedOut');
  }));

  // A page opened with ?services=URL offers the sign-in at once, unless signed in to that server.
  hook.whenRunning(() => {
    const kept = hook.servicesAccount();
    if (asked && (!kept || kept.server !== normalServer(asked))) open();
  });
})();
