// Every change of the store as a pure function (state, input) → state, one module per collection.
export * from './viewOperations';
export * from './noteOperations';
export * from './importOperations';
export * from './folderOperations';
export * from './domainOperations';
export * from './financeOperations';
export * from './bookmarkOperations';
export * from './vaultOperations';
export * from './workOperations';
