// The one way out to the network. Tests swap the transport through fakeHttp.ts instead of patching fetch.
export type HttpTransport = (url: string, init?: RequestInit) => Promise<Response>;

let transport: HttpTransport | null = null;

export function httpFetch(url: string, init?: RequestInit): Promise<Response> {
  return transport ? transport(url, init) : globalThis.fetch(url, init);
}

export function setHttpTransport(next: HttpTransport | null): void {
  transport = next;
}
