// JavaScript the page's code needs from emscripten's own libraries. SDL's browser audio calls
// these, but an SDL built with CMake does not ask for them.
mergeInto(LibraryManager.library, {
  ka_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ka_sdl_audio_deps: function() {},
});
