// A library's thread-local data, reached through __tls_get_addr as a driver's is.
thread_local char threadLocalBlock[40];

extern "C" char* touchThreadLocalBlock() {
    threadLocalBlock[0] = 1;
    return threadLocalBlock;
}
