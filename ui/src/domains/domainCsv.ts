// The domain list as CSV: every field quoted, inner quotes doubled, line feeds between lines and none at the end,
// no byte-order mark; all domains in store order.
import { saveTextFile } from '../desktop';
import { translate } from '../frame/i18n/translate';
import { csvColumns, type CsvColumn } from '../store/records/domainMembers';
import type { Domain } from '../store/types';
import { priceAmount } from './cells';
import { serviceOf, type Service } from './domainRecord';

function quoted(field: string): string {
  return `"${field.replace(/"/g, '""')}"`;
}

// A spreadsheet runs a cell that starts like a formula; text from the records or a look-up service (a registrar
// stored as "=HYPERLINK(…)") is written behind an apostrophe, which shows it as the text it is.
const formulaStart = /^[=+\-@\t\r]/;

function text(value: unknown): string {
  if (typeof value !== 'string') return '';
  return formulaStart.test(value) ? `'${value}` : value;
}

// Written by the app itself: never starts like a formula.
function fee(domain: Domain, service: Service): string {
  const { price, currency } = serviceOf(domain, service);
  return price > 0 ? `${priceAmount(price)} ${currency}` : '';
}

function cell(domain: Domain, column: CsvColumn): string {
  return column.cell === 'fee' ? fee(domain, column.service) : text(domain[column.name]);
}

export function domainsCsv(domains: readonly Domain[]): string {
  const lines = [csvColumns.map((c) => (c.fixed ? c.header : translate(c.header)))];
  for (const d of domains) lines.push(csvColumns.map((c) => cell(d, c)));
  return lines.map((fields) => fields.map(quoted).join(',')).join('\n');
}

export function exportDomainsCsv(domains: readonly Domain[]): void {
  void saveTextFile('domainler.csv', domainsCsv(domains), [{ name: 'CSV', extensions: ['csv'] }]);
}
