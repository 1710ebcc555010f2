// The page's own texts (outside the game's canvas) in Korean and English, and the language they show in.
//
//   const T = window.orbalunePageTexts;
//   T.language()             "ko" or "en"; at first the browser's ("ko…" is Korean, anything else English)
//   T.setLanguage(code)      shows the page in "ko" or "en" from now on (anything else is ignored); every
//                            element marked data-text="key" (its text) or data-title="key" (its title and
//                            aria-label) is rewritten, then each onChange listener is called
//   T.say(key, values)       the key's text in the current language, {0}, {1}… filled from `values` (an
//                            array; a place without a value stays as written); an unknown key throws
//   T.add(table)             more texts, { key: { ko: '…', en: '…' } }, for another script of the page; a
//                            key already there or a text missing a language throws
//   T.onChange(listener)     listener(language) after every change of language
//
// Korean is the page's own language: index.html carries the Korean texts, so a page without scripts
// still reads.
'use strict';
(() => {
  const LANGUAGES = ['ko', 'en'];
  const table = {};
  const listeners = [];

  function add(texts) {
    for (const [key, text] of Object.entries(texts)) {
      if (Object.prototype.hasOwnProperty.call(table, key)) throw new Error('page text defined twice: ' + key);
      for (const language of LANGUAGES) {
        if (typeof text[language] !== 'string') throw new Error('page text ' + key + ' has no ' + language);
      }
      table[key] = text;
    }
  }

  add({
    loading: { ko: '불러오는 중…', en: 'Loading…' },
    downloaded: { ko: '{0} / {1} MB 받음', en: '{0} of {1} MB downloaded' },
    downloadStalled: { ko: '내려받기가 멈췄습니다. 인터넷 연결을 확인하고 다시 불러오세요.',
                       en: 'The download has stalled. Check the connection and reload.' },
    cannotStart: { ko: '게임을 시작할 수 없습니다.', en: 'The game cannot start.' },
    reload: { ko: '다시 불러오기', en: 'Reload' },
    toTitle: { ko: '저장했습니다. 타이틀 화면으로…', en: 'Saved. Back to the title…' },
    openElsewhere: { ko: '게임이 다른 탭에서 열려 있습니다.', en: 'The game is open in another tab.' },
    notTwice: { ko: '같은 저장으로 두 곳에서 할 수는 없습니다.', en: 'One save cannot be played in two places at once.' },
    movedAway: { ko: '게임이 다른 탭으로 옮겨졌습니다.', en: 'The game has moved to another tab.' },
    continueHere: { ko: '여기서 계속하기', en: 'Continue here' },
    takingOver: { ko: '다른 탭에서 게임을 넘겨받는 중…', en: 'Taking the game over from the other tab…' },
    fullscreen: { ko: '전체 화면', en: 'Fullscreen' },
    turnPhone: { ko: '휴대폰을 세로로 돌리면 게임이 화면에 꽉 찹니다', en: 'Turn the phone upright for the game to fill the screen' },
    storage: { ko: '브라우저 저장소 (IndexedDB)', en: 'Browser storage (IndexedDB)' },
    storageKept: { ko: '브라우저가 이 게임의 저장소를 보관합니다 (IndexedDB)',
                   en: 'The browser keeps this game\u2019s storage (IndexedDB)' },
    storageRefused: { ko: '브라우저가 보관을 거부함: 저장이 지워질 수 있으니 내보내기로 백업하세요',
                      en: 'The browser may clear the save: export a backup' },
    // The settings' row in the game: short.
    storageKeptShort: { ko: '브라우저 저장소 (IndexedDB) · 보관됨', en: 'Browser storage (IndexedDB) · kept' },
    storageRefusedShort: { ko: '브라우저 저장소 · 보관 거부됨: 위에서 내보내기', en: 'Browser storage · may be cleared: export above' },
    exportSave: { ko: '저장 내보내기', en: 'Export save' },
    importSave: { ko: '저장 가져오기', en: 'Import save' },
  });

  const browserLanguage = () => {
    const named = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return named === '' || named.toLowerCase().startsWith('ko') ? 'ko' : 'en';
  };
  let current = browserLanguage();

  function say(key, values = []) {
    const text = table[key];
    if (!text) throw new Error('no page text ' + key);
    return text[current].replace(/\{(\d+)\}/g, (place, n) => (n < values.length ? String(values[n]) : place));
  }

  function render() {
    document.documentElement.lang = current;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = say(element.dataset.text);
    for (const element of document.querySelectorAll('[data-title]')) {
      element.title = say(element.dataset.title);
      element.setAttribute('aria-label', element.title);
    }
  }

  function setLanguage(code) {
    if (!LANGUAGES.includes(code) || code === current) return;
    current = code;
    render();
    for (const listener of listeners) listener(current);
  }

  window.orbalunePageTexts = {
    language: () => current,
    setLanguage,
    say,
    add,
    onChange(listener) { listeners.push(listener); },
  };
  // Loaded right after the page's elements (before the game's large script): they read at once.
  render();
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', render);
})();
