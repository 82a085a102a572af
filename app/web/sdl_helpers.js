// SDL2's browser back end calls these Emscripten helpers from its own JavaScript, and
// Emscripten adds them only for its own SDL port (not used here): this library asks for them.
mergeInto(LibraryManager.library, {
  windlass_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  windlass_sdl_helpers: function() {},
});
