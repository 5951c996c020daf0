import { memo, useMemo } from 'react';
import { createPortal } from 'react-dom';
import { useLanguage, useTranslate } from '../frame/i18n/LanguageProvider';
import { formatDate, formatTotals, renewalTotalsByCurrency } from '../store/records/model';
import type { Domain } from '../store/types';
import './print.css';

interface DomainPrintReportProps {
  domains: readonly Domain[];
  total: string;
  bizde: string;
  musteride: string;
}

function dateOrDash(date: string | null | undefined): string {
  return date ? formatDate(date) || '—' : '—';
}

// Never shown on screen; the print style makes it the only printed content. It lives in the body so that no
// scroll container of the window clips it in print.
// Memoised: the screen draws again on every key press in its search field, the report only when the records change.
export const DomainPrintReport = memo(function DomainPrintReport({
  domains,
  total,
  bizde,
  musteride,
}: DomainPrintReportProps) {
  const t = useTranslate();
  const { lang } = useLanguage();
  // The order of the language the app shows, not of the system's locale (which may be C or another language).
  const rows = useMemo(() => {
    const collator = new Intl.Collator(lang);
    return [...domains].sort((a, b) => collator.compare(String(a.name ?? ''), String(b.name ?? '')));
  }, [domains, lang]);
  return createPortal(
    <div className="print-report">
      <h1>{t('Domain / Hosting / Mail Raporu')}</h1>
      <div className="pr-sub">
        {t('{count} kayıt · {total}/yıl · Bizde {bizde} · Müşteride {musteride}', {
          count: domains.length,
          total,
          bizde,
          musteride,
        })}
      </div>
      <table>
        <thead>
          <tr>
            <th>Domain</th>
            <th>{t('Kuruluş')}</th>
            <th>{t('Domain Tarihi')}</th>
            <th>Hosting</th>
            <th>{t('Hosting Tarihi')}</th>
            <th>{t('Mail Tarihi')}</th>
            <th>{t('Yıllık')}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((d) => (
            <ReportRow key={d.id} domain={d} />
          ))}
        </tbody>
      </table>
    </div>,
    document.body,
  );
});

// A row of its own, drawn again only when its record changes; a render of the whole report gives way to input
// between rows.
const ReportRow = memo(function ReportRow({ domain: d }: { domain: Domain }) {
  return (
    <tr>
      <td>{d.name}</td>
      <td>{d.registrar ?? '—'}</td>
      <td>{dateOrDash(d.domainDate)}</td>
      <td>{d.hostingProvider ?? '—'}</td>
      <td>{dateOrDash(d.hostingDate)}</td>
      <td>{dateOrDash(d.mailDate)}</td>
      <td>{formatTotals(renewalTotalsByCurrency(d))}</td>
    </tr>
  );
});
