// The one way out to the network. Tests swap the transport through fakeHttp.ts instead of patching fetch.
export type HttpTransport = (url: string, init?: RequestInit) => Promise<Response>;

let transport: HttpTransport | null = null;

export function httpFetch(url: string, init?: RequestInit): Promise<Response> {
  return transport ? transport(url, init) : globalThis.fetch(url, init);
}

export function setHttpTransport(next: HttpTransport | null): void {
  transport = next;
}

// An answer's body as UTF-8 text, read no further than `maxBytes`: a longer body gives null and the rest is never
// taken in, so a service answering without end cannot fill the memory or the records.
export async function readTextUpTo(response: Response, maxBytes: number): Promise<string | null> {
  const declared = Number(response.headers.get('Content-Length'));
  if (declared > maxBytes || !response.body) {
    void response.body?.cancel().catch(() => {});
    return declared > maxBytes ? null : '';
  }
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = '';
  let read = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return text + decoder.decode();
    read += value.byteLength;
    if (read > maxBytes) {
      void reader.cancel().catch(() => {});
      return null;
    }
    text += decoder.decode(value, { stream: true });
  }
}
