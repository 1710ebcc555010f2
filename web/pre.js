// Linked into game.js ahead of the compiler's own code: two helpers SDL's audio calls that this
// toolchain does not link in on its own.

// dynCall('vi', f, [arg]): the function table answers directly.
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}

// Browsers start sound only after a tap, a click or a key: the context resumes at the first one.
function autoResumeAudioContext(context) {
  const resume = () => {
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'suspended') {
      for (const type of ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown']) {
        document.removeEventListener(type, resume, true);
      }
    }
  };
  for (const type of ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown']) {
    document.addEventListener(type, resume, true);
  }
}
