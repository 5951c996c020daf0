// The benchmarks' list of 2,000 domains (or as many as asked): a realistic mix of registrars, owners, currencies, missing dates and
// panel links.
export const count = 2000;

const words = ['kirmizi', 'mavi', 'yesil', 'atlas', 'deniz', 'orman', 'gunes', 'bulut', 'kaya', 'nehir', 'ekin', 'lale'];
const tlds = ['com', 'com.tr', 'net', 'org', 'io'];
const registrars = ['Namecheap', 'Spaceship', 'GoDaddy', 'Natro', null];
const owners = ['bizde', 'müşteride', 'yok'];

function day(offset) {
  return new Date(Date.UTC(2026, 0, 1) + offset * 86_400_000).toISOString().slice(0, 10);
}

export function benchDomains(length = count) {
  return Array.from({ length }, (_, i) => ({
    name: `${words[i % words.length]}-${words[(i * 7) % words.length]}${i}.${tlds[i % tlds.length]}`,
    registrar: registrars[i % registrars.length],
    domainOwner: i % 3 === 0 ? 'müşteride' : 'bizde',
    domainPrice: (i % 40) + 0.99,
    domainCurrency: i % 4 === 0 ? 'TRY' : 'USD',
    domainDate: i % 11 === 0 ? null : day((i * 37) % 800 - 200),
    hostingProvider: i % 2 ? 'Hostinger' : null,
    hostingOwner: owners[i % 3],
    hostingPrice: i % 3 === 2 ? 0 : 60 + (i % 9),
    hostingCurrency: 'USD',
    hostingDate: i % 3 === 2 ? null : day((i * 13) % 500),
    mailProvider: i % 5 === 0 ? 'Google Workspace' : null,
    mailOwner: owners[(i + 1) % 3],
    mailPrice: i % 3 === 0 ? 0 : 6,
    mailCurrency: 'EUR',
    mailDate: i % 3 === 0 ? null : day((i * 17) % 400),
    notes: '',
    whatsapp: '',
    nameservers: null,
    ip: null,
    panelUrl: i % 6 === 0 ? `panel${i}.ornek.com` : null,
    id: i + 1,
  }));
}
