// The page's own dialog over the game, in the page's style (never alert()): a title, paragraphs, an
// optional table, and buttons. One at a time; a new one replaces the one shown. Esc, or a tap outside
// the card, answers with the last button (the one that changes nothing).
//
//   orbaluneDialog.show({ title, paragraphs: [text], rows: [[label, a, b]], head: [a, b],
//                         buttons: [[text, action], ...] })   the texts already in the player's language
//   orbaluneDialog.close()
//   orbaluneDialog.shown()                                   whether one is up
'use strict';
(() => {
  const layer = document.createElement('div');
  layer.id = 'dialog';
  layer.hidden = true;
  const card = document.createElement('div');
  card.className = 'card';
  card.setAttribute('role', 'dialog');
  card.setAttribute('aria-modal', 'true');
  layer.appendChild(card);
  document.body.appendChild(layer);
  let cancel = null;

  function make(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
  }

  function close() {
    layer.hidden = true;
    card.replaceChildren();
    cancel = null;
  }

  function show({ title = null, paragraphs = [], head = null, rows = [], buttons = [] }) {
    card.replaceChildren();
    if (title) card.appendChild(make('h2', title));
    for (const text of paragraphs) card.appendChild(make('p', text));
    if (rows.length) {
      const table = make('table');
      if (head) {
        const line = make('tr');
        line.append(make('th'), ...head.map((text) => make('th', text)));
        table.appendChild(line);
      }
      for (const [label, ...values] of rows) {
        const line = make('tr');
        line.append(make('th', label), ...values.map((text) => make('td', text)));
        table.appendChild(line);
      }
      card.appendChild(table);
    }
    const row = make('div', undefined, 'buttons');
    buttons.forEach(([text, action], i) => {
      const button = make('button', text);
      button.type = 'button';
      if (i === 0 && buttons.length > 1) button.className = 'go';
      button.addEventListener('click', (e) => {
        e.stopPropagation();
        close();
        if (action) action();
      });
      row.appendChild(button);
    });
    card.appendChild(row);
    const last = buttons[buttons.length - 1];
    cancel = last ? last[1] || (() => {}) : () => {};
    layer.hidden = false;
    const first = row.querySelector('button');
    if (first) first.focus({ preventScroll: true });
  }

  function dismiss() {
    const then = cancel;
    close();
    if (then) then();
  }
  layer.addEventListener('click', (e) => { if (e.target === layer) dismiss(); });
  // The game's keys stay out of the dialog; Esc answers it.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (e) => {
      if (layer.hidden) return;
      e.stopPropagation();  // the default (a focused button's Enter) still happens
      if (e.key !== 'Escape') return;
      e.preventDefault();
      if (type === 'keydown') dismiss();
    }, { capture: true });
  }

  window.orbaluneDialog = { show, close, shown: () => !layer.hidden };
})();
