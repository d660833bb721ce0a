// The unit tests under node see the process's environment as natively: gtest's shard variables
// and its scratch folder (the wasm side otherwise starts from a few defaults).
Module.preRun = Module.preRun || [];
Module.preRun.push(() => Object.assign(ENV, process.env));
