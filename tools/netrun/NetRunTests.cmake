# Included by tests/: netrun's help, a refused scheme, and the transport's subcommands against a
# loopback server made by the test script (nothing leaves the machine).
zelvo_add_checked_test(NAME netrun.help COMMAND zelvo_netrun --help PASS "copy URL FILE")
zelvo_add_checked_test(NAME netrun.refused_scheme
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun fetch ftp://127.0.0.1/nothing
  STATUS 1 PASS "failed domain=NSURLErrorDomain code=-1002")
zelvo_add_checked_test(NAME netrun.reach_loopback COMMAND zelvo_netrun reach 127.0.0.1
  PASS "remoteHostStatus=2")
zelvo_add_checked_test(NAME netrun.copy_unopenable
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun copy http://127.0.0.1:9/x /nonexistent-dir/x
  STATUS 1 PASS "failed domain=NSURLErrorDomain code=-100[34]")
# The catalog subcommand: a base URL without a host fails at once, without going out.
zelvo_add_checked_test(NAME netrun.catalog_no_host
  COMMAND zelvo_netrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/netrun catalog https:///zept/api/ zelvo ${ZELVO_TEST_OUTPUT_DIR}
  STATUS 1 PASS "catalog failed domain=NSURLErrorDomain code=-1002 .*\\(assetManagerServerListDidFailWithError\\)")
