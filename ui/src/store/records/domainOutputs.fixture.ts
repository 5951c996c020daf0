// Domains as other builds, the bulk import or a hand edit leave them, and the texts this build wrote for them when
// the domain members got their one table: the CSV, the share file and the records as each reader keeps them. The
// outputs must not change by a byte; a change here is a change of a file format.

// The domains of a stored text (`velora:v1` or the backup file), in its order.
export const storedDomains: unknown[] = [
  { id: 1, name: 'ajans, "tam".com', registrar: '=HYPERLINK("x")', domainOwner: 'bizde', domainPrice: 12.5, domainCurrency: 'EUR', domainDate: '2027-02-28', hostingProvider: 'Hostinger', hostingOwner: 'müşteride', hostingPrice: 0.30000000000000004, hostingCurrency: 'TRY', hostingDate: '2026-12-31', mailProvider: '+Mail "Pro"', mailOwner: 'bizde', mailPrice: 40, mailCurrency: 'USD', mailDate: '2027-01-15', notes: 'satır 1\nsatır 2', whatsapp: '532 000 00 00', nameservers: 'ns1.ornek.com, ns2.ornek.com', ip: '192.0.2.10', panelUrl: 'https://panel.ornek.com:2083' },
  { name: 'bulunan.com', registrar: 'Kayıtçı', domainOwner: 'bizde', domainPrice: 0, domainDate: '2027-03-01', hostingProvider: null, hostingOwner: 'yok', hostingPrice: 0, hostingDate: null, mailProvider: null, mailOwner: 'yok', mailPrice: 0, mailDate: null, notes: '', whatsapp: '', id: 2 },
  { id: 3, name: null, registrar: null, domainOwner: null, domainPrice: null, domainCurrency: null, domainDate: null, hostingProvider: null, hostingOwner: null, hostingPrice: null, hostingCurrency: null, hostingDate: null, mailProvider: null, mailOwner: null, mailPrice: null, mailCurrency: null, mailDate: null, notes: null, whatsapp: null, nameservers: null, ip: null, panelUrl: null },
  { id: 4, name: 'sterlin.co.uk', domainOwner: 'baska', domainPrice: '10', domainCurrency: 'GBP', domainDate: 20270101, hostingOwner: 'kimse', hostingPrice: -5, hostingCurrency: 'TRY', mailOwner: 'yok', mailPrice: 7, nameservers: 5, vat: 20 },
  { id: 5 },
  { id: 'x', name: 'tek.com', mailCurrency: 'EUR', mailPrice: 3, hostingCurrency: '' },
];

export const expectedCsv = {
  tr: [
    '"Domain","Kuruluş","D.Ücret","Domain Tarihi","Hosting","H.Ücret","Hosting Tarihi","Mail","M.Ücret","Mail Tarihi","Nameserver","IP","Panel"',
    `"ajans, ""tam"".com","'=HYPERLINK(""x"")","12.5 EUR","2027-02-28","Hostinger","0.3 TRY","2026-12-31","'+Mail ""Pro""","40 USD","2027-01-15","ns1.ornek.com, ns2.ornek.com","192.0.2.10","https://panel.ornek.com:2083"`,
    '"bulunan.com","Kayıtçı","","2027-03-01","","","","","","","","",""',
    '"","","","","","","","","","","","",""',
    '"sterlin.co.uk","","","20270101","","","","","7 USD","","5","",""',
    '"","","","","","","","","","","","",""',
    '"tek.com","","","","","","","","3 EUR","","","",""',
  ].join('\n'),
  en: [
    '"Domain","Provider","D.Fee","Domain date","Hosting","H.Fee","Hosting date","Mail","M.Fee","Mail date","Nameserver","IP","Panel"',
    `"ajans, ""tam"".com","'=HYPERLINK(""x"")","12.5 EUR","2027-02-28","Hostinger","0.3 TRY","2026-12-31","'+Mail ""Pro""","40 USD","2027-01-15","ns1.ornek.com, ns2.ornek.com","192.0.2.10","https://panel.ornek.com:2083"`,
    '"bulunan.com","Kayıtçı","","2027-03-01","","","","","","","","",""',
    '"","","","","","","","","","","","",""',
    '"sterlin.co.uk","","","20270101","","","","","7 USD","","5","",""',
    '"","","","","","","","","","","","",""',
    '"tek.com","","","","","","","","3 EUR","","","",""',
  ].join('\n'),
};

// The share file's text with the stamp "2026-01-01T00:00:00.000Z" and no notes.
export const expectedShareText = [
    '{',
    '  "guncelleme": "2026-01-01T00:00:00.000Z",',
    '  "notlar": [],',
    '  "domainler": [',
    '    {',
    '      "ad": "ajans, \\"tam\\".com",',
    '      "kurulus": "=HYPERLINK(\\"x\\")",',
    '      "domain_bitis": "2027-02-28",',
    '      "domain_sahibi": "bizde",',
    '      "hosting": "Hostinger",',
    '      "hosting_bitis": "2026-12-31",',
    '      "mail": "+Mail \\"Pro\\"",',
    '      "mail_bitis": "2027-01-15"',
    '    },',
    '    {',
    '      "ad": "bulunan.com",',
    '      "kurulus": "Kayıtçı",',
    '      "domain_bitis": "2027-03-01",',
    '      "domain_sahibi": "bizde",',
    '      "hosting": null,',
    '      "hosting_bitis": null,',
    '      "mail": null,',
    '      "mail_bitis": null',
    '    },',
    '    {',
    '      "ad": null,',
    '      "kurulus": null,',
    '      "domain_bitis": null,',
    '      "domain_sahibi": null,',
    '      "hosting": null,',
    '      "hosting_bitis": null,',
    '      "mail": null,',
    '      "mail_bitis": null',
    '    },',
    '    {',
    '      "ad": "sterlin.co.uk",',
    '      "domain_bitis": "20270101",',
    '      "domain_sahibi": "baska"',
    '    },',
    '    {},',
    '    {',
    '      "ad": "tek.com"',
    '    }',
    '  ]',
    '}',
  ].join('\n');

// The domains as the backup file's reader (or a restore) keeps them, and as local storage's reader does.
export const expectedFromBackup =
  '[' +
  [
    '{"id":1,"name":"ajans, \\"tam\\".com","registrar":"=HYPERLINK(\\"x\\")","domainOwner":"bizde","domainPrice":12.5,"domainCurrency":"EUR","domainDate":"2027-02-28","hostingProvider":"Hostinger","hostingOwner":"müşteride","hostingPrice":0.30000000000000004,"hostingCurrency":"TRY","hostingDate":"2026-12-31","mailProvider":"+Mail \\"Pro\\"","mailOwner":"bizde","mailPrice":40,"mailCurrency":"USD","mailDate":"2027-01-15","notes":"satır 1\\nsatır 2","whatsapp":"532 000 00 00","nameservers":"ns1.ornek.com, ns2.ornek.com","ip":"192.0.2.10","panelUrl":"https://panel.ornek.com:2083"}',
    '{"name":"bulunan.com","registrar":"Kayıtçı","domainOwner":"bizde","domainPrice":0,"domainDate":"2027-03-01","hostingProvider":null,"hostingOwner":"yok","hostingPrice":0,"hostingDate":null,"mailProvider":null,"mailOwner":"yok","mailPrice":0,"mailDate":null,"notes":"","whatsapp":"","id":2}',
    '{"id":3,"name":null,"registrar":null,"domainOwner":null,"domainPrice":null,"domainCurrency":null,"domainDate":null,"hostingProvider":null,"hostingOwner":null,"hostingPrice":null,"hostingCurrency":null,"hostingDate":null,"mailProvider":null,"mailOwner":null,"mailPrice":null,"mailCurrency":null,"mailDate":null,"notes":null,"whatsapp":null,"nameservers":null,"ip":null,"panelUrl":null}',
    '{"id":4,"name":"sterlin.co.uk","domainOwner":"baska","domainPrice":0,"domainCurrency":"GBP","domainDate":"20270101","hostingOwner":"kimse","hostingPrice":-5,"hostingCurrency":"TRY","mailOwner":"yok","mailPrice":7,"nameservers":"5","vat":20}',
    '{"id":5}',
    '{"id":6,"name":"tek.com","mailCurrency":"EUR","mailPrice":3,"hostingCurrency":""}',
  ].join(',') +
  ']';
export const expectedFromLocal =
  '[' +
  [
    '{"id":1,"name":"ajans, \\"tam\\".com","registrar":"=HYPERLINK(\\"x\\")","domainOwner":"bizde","domainPrice":12.5,"domainCurrency":"EUR","domainDate":"2027-02-28","hostingProvider":"Hostinger","hostingOwner":"müşteride","hostingPrice":0.30000000000000004,"hostingCurrency":"TRY","hostingDate":"2026-12-31","mailProvider":"+Mail \\"Pro\\"","mailOwner":"bizde","mailPrice":40,"mailCurrency":"USD","mailDate":"2027-01-15","notes":"satır 1\\nsatır 2","whatsapp":"532 000 00 00","nameservers":"ns1.ornek.com, ns2.ornek.com","ip":"192.0.2.10","panelUrl":"https://panel.ornek.com:2083"}',
    '{"name":"bulunan.com","registrar":"Kayıtçı","domainOwner":"bizde","domainPrice":0,"domainDate":"2027-03-01","hostingProvider":null,"hostingOwner":"yok","hostingPrice":0,"hostingDate":null,"mailProvider":null,"mailOwner":"yok","mailPrice":0,"mailDate":null,"notes":"","whatsapp":"","id":2,"domainCurrency":"USD","hostingCurrency":"USD","mailCurrency":"USD"}',
    '{"id":3,"name":null,"registrar":null,"domainOwner":null,"domainPrice":null,"domainCurrency":"USD","domainDate":null,"hostingProvider":null,"hostingOwner":null,"hostingPrice":null,"hostingCurrency":"USD","hostingDate":null,"mailProvider":null,"mailOwner":null,"mailPrice":null,"mailCurrency":"USD","mailDate":null,"notes":null,"whatsapp":null,"nameservers":null,"ip":null,"panelUrl":null}',
    '{"id":4,"name":"sterlin.co.uk","domainOwner":"baska","domainPrice":0,"domainCurrency":"GBP","domainDate":"20270101","hostingOwner":"kimse","hostingPrice":-5,"hostingCurrency":"TRY","mailOwner":"yok","mailPrice":7,"nameservers":"5","vat":20,"mailCurrency":"USD"}',
    '{"id":5,"domainCurrency":"USD","hostingCurrency":"USD","mailCurrency":"USD"}',
    '{"id":6,"name":"tek.com","mailCurrency":"EUR","mailPrice":3,"hostingCurrency":"","domainCurrency":"USD"}',
  ].join(',') +
  ']';

// A record saved from the new-record form and one added by the bulk import, beside the domains above.
export const expectedFormAdded =
  '{"name":" yeni.com ","registrar":"Namecheap","domainOwner":"bizde","domainPrice":9.99,"domainCurrency":"USD","domainDate":null,"hostingProvider":null,"hostingOwner":"bizde","hostingPrice":0,"hostingCurrency":"USD","hostingDate":"2027-05-05","mailProvider":null,"mailOwner":"yok","mailPrice":0,"mailCurrency":"USD","mailDate":null,"notes":"","whatsapp":"","nameservers":null,"ip":null,"panelUrl":null,"id":7}';
export const expectedImportAdded =
  '{"name":"bulk.com","registrar":null,"domainOwner":"bizde","domainPrice":0,"domainCurrency":"USD","domainDate":"2027-06-01","hostingProvider":null,"hostingOwner":"yok","hostingPrice":0,"hostingCurrency":"USD","hostingDate":null,"mailProvider":null,"mailOwner":"yok","mailPrice":0,"mailCurrency":"USD","mailDate":null,"notes":"","whatsapp":"","id":7}';
