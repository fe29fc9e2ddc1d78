// A shared library that is no movie decoder module: it exports no table.
extern "C" __attribute__((visibility("default"))) int zelvo_not_a_movie_module(void) {
  return 0;
}
