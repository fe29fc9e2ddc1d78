# Included by tests/: netrun's help, a refused scheme, and the transport's subcommands against a
# loopback server made by the test script (nothing leaves the machine).
add_test(NAME netrun.help COMMAND zelvo_netrun --help)
set_tests_properties(netrun.help PROPERTIES PASS_REGULAR_EXPRESSION "copy URL FILE")
add_test(NAME netrun.refused_scheme
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun fetch ftp://127.0.0.1/nothing)
set_tests_properties(netrun.refused_scheme PROPERTIES PASS_REGULAR_EXPRESSION "failed domain=NSURLErrorDomain code=-1002")
add_test(NAME netrun.reach_loopback COMMAND zelvo_netrun reach 127.0.0.1)
set_tests_properties(netrun.reach_loopback PROPERTIES PASS_REGULAR_EXPRESSION "remoteHostStatus=2")
add_test(NAME netrun.copy_unopenable
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun copy http://127.0.0.1:9/x /nonexistent-dir/x)
set_tests_properties(netrun.copy_unopenable PROPERTIES PASS_REGULAR_EXPRESSION "failed domain=NSURLErrorDomain code=-100[34]")
# The catalog subcommand: a base URL without a host fails at once, without going out.
add_test(NAME netrun.catalog_no_host
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun catalog https:///zept/api/ zelvo ${ZELVO_TEST_OUTPUT_DIR})
set_tests_properties(netrun.catalog_no_host PROPERTIES PASS_REGULAR_EXPRESSION "catalog failed domain=NSURLErrorDomain code=-1002 .*\\(assetManagerServerListDidFailWithError\\)")
