// Backups of the run the player keeps outside the browser: export writes the run as it is now (the
// record the cloud would get), named with the date; import shows what a backup holds beside the run
// now and asks before the run becomes it. A damaged or foreign file is refused in one sentence and
// nothing changes; a backup whose values the game had to bring into range says so before asking.
// orbalune.js hands it the running game (attach); the settings' page row has its buttons.
'use strict';
(() => {
  const T = window.orbalunePageTexts;
  const dialog = window.orbaluneDialog;
  const FILE = '/tmp/orbalune-backup';

  T.add({
    backupName: { ko: 'orbalune-백업', en: 'orbalune-backup' },
    backupCannotExport: { ko: '지금은 백업을 만들 수 없습니다. 잠시 후 다시 해 보세요.',
                          en: 'A backup cannot be made right now. Try again in a moment.' },
    backupRefused: { ko: '이 파일은 손상되었거나 Orbalune 백업이 아니어서 가져오지 않았습니다. 진행 상황은 그대로입니다.',
                     en: 'This file is damaged or not an Orbalune backup, so nothing was imported and your progress is unchanged.' },
    backupAsk: { ko: '이 백업으로 바꿀까요?', en: 'Replace your run with this backup?' },
    backupAskNote: { ko: '지금의 진행 상황은 이 백업의 것으로 바뀝니다.', en: 'Your progress now is replaced by the backup\u2019s.' },
    backupClamped: { ko: '이 백업의 값 {0}개는 게임의 범위를 벗어나 범위 안으로 맞춰집니다.',
                     en: '{0} of this backup\u2019s values are outside the game\u2019s ranges and will be brought into range.' },
    backupThen: { ko: '백업', en: 'Backup' },
    backupNow: { ko: '지금', en: 'Now' },
    backupDistance: { ko: '거리', en: 'Distance' },
    backupBest: { ko: '최고 거리', en: 'Best distance' },
    backupMoney: { ko: '자금', en: 'Money' },
    backupStones: { ko: '돌 · 파워스톤', en: 'Stones · power stones' },
    backupLevels: { ko: '레벨 (기본 · 애드온 · 슈퍼)', en: 'Levels (basic · add-ons · supers)' },
    backupLightYears: { ko: '{0}광년', en: '{0} ly' },
    backupReplace: { ko: '바꾸기', en: 'Replace' },
    backupCancel: { ko: '취소', en: 'Cancel' },
    backupRestored: { ko: '백업을 복원했습니다.', en: 'The backup was restored.' },
    backupNotRestored: { ko: '백업을 복원하지 못했습니다. 진행 상황은 그대로입니다.',
                         en: 'The backup could not be restored; your progress is unchanged.' },
    ok: { ko: '확인', en: 'OK' },
  });

  let game = null;  // { ccall, FS, running(), persist() } once the game runs

  const number = (value, digits = 0) => new Intl.NumberFormat(T.language() === 'ko' ? 'ko-KR' : 'en-US',
    { maximumFractionDigits: digits, minimumFractionDigits: digits }).format(value);
  const rowsOf = (facts) => [
    T.say('backupLightYears', [number(facts.lightYear, 2)]),
    T.say('backupLightYears', [number(facts.bestLightYear, 2)]),
    number(Math.floor(facts.money)),
    number(facts.stones) + ' · ' + number(facts.powerStones),
    number(facts.basicLevel) + ' · ' + number(facts.addonLevels) + ' · ' + number(facts.superLevels),
  ];

  function tell(key) { dialog.show({ paragraphs: [T.say(key)], buttons: [[T.say('ok')]] }); }
  function notRunning() { return !game || !game.running(); }

  // The run now as a backup's bytes; throws when there is none to make.
  function backupBytes() {
    if (notRunning()) throw new Error('the game is not running');
    const why = game.ccall('orbalune_backup', 'string', ['string'], [FILE]);
    if (why) throw new Error(why);
    const bytes = game.FS.readFile(FILE);
    game.FS.unlink(FILE);
    return bytes;
  }
  // "orbalune-backup-2027-01-04-0930.sav", in the page's language, the player's local time.
  function backupName(when = new Date()) {
    const two = (n) => String(n).padStart(2, '0');
    return T.say('backupName') + '-' + when.getFullYear() + '-' + two(when.getMonth() + 1) + '-' + two(when.getDate()) +
      '-' + two(when.getHours()) + two(when.getMinutes()) + '.sav';
  }
  function exportBackup() {
    let bytes;
    try {
      bytes = backupBytes();
    } catch (e) {
      console.warn('orbalune: no backup: ' + e.message);
      tell('backupCannotExport');
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = backupName();
    document.body.appendChild(a);
    a.click();
    setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  }

  // Checks `bytes` and asks; resolves to "refused", "cancelled" or "restored" once the player answered.
  function importBackup(bytes) {
    return new Promise((resolve) => {
      if (notRunning()) { resolve('refused'); return; }
      game.FS.writeFile(FILE, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
      const check = JSON.parse(game.ccall('orbalune_check_backup', 'string', ['string'], [FILE]));
      game.FS.unlink(FILE);
      if (!check || check.refused !== null) {
        tell('backupRefused');
        resolve('refused');
        return;
      }
      const backup = rowsOf(check.backup), now = rowsOf(check.now);
      const labels = ['backupDistance', 'backupBest', 'backupMoney', 'backupStones', 'backupLevels'];
      const paragraphs = [T.say('backupAskNote')];
      if (check.clamped.length) paragraphs.push(T.say('backupClamped', [check.clamped.length]));
      dialog.show({
        title: T.say('backupAsk'),
        paragraphs,
        head: [T.say('backupThen'), T.say('backupNow')],
        rows: labels.map((key, i) => [T.say(key), backup[i], now[i]]),
        buttons: [[T.say('backupReplace'), () => {
          const why = game.running() ? game.ccall('orbalune_restore', 'string', [], []) : 'the game is not running';
          if (why) console.warn('orbalune: the backup was not restored: ' + why);
          tell(why ? 'backupNotRestored' : 'backupRestored');
          resolve(why ? 'refused' : 'restored');
        }], [T.say('backupCancel'), () => resolve('cancelled')]],
      });
    });
  }

  const chooser = document.getElementById('import-file');
  document.getElementById('export').addEventListener('click', exportBackup);
  document.getElementById('import').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const chosen = chooser.files[0];
    chooser.value = '';
    if (chosen) importBackup(new Uint8Array(await chosen.arrayBuffer()));
  });

  const hook = window.orbalune;
  hook.exportSave = backupBytes;      // the bytes a tap on export would give
  hook.backupName = backupName;
  hook.importSave = importBackup;     // as a chosen file: the same dialog
  window.orbaluneBackups = { attach(running) { game = running; } };
})();
