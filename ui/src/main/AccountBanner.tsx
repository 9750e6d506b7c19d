import { Banner, type BannerTone } from "../kit/Banner";
import { Button } from "../kit/Button";
import { ExternalLink } from "../kit/ExternalLink";
import { IconButton } from "../kit/IconButton";
import type { IconName } from "../kit/icons";
import { lookupMessage } from "../messages/lookup";
import { formatMoney } from "../presentation/format";
import type { AccountBanner as Banned } from "../state/appState";
import { useActions } from "../state/bindings";
import { useBridge } from "../state/page";

const LOOK: Record<Banned["kind"], { tone: BannerTone; icon: IconName }> = {
  "signed-out": { tone: "danger", icon: "alert" },
  rejected: { tone: "danger", icon: "alert" },
  offline: { tone: "neutral", icon: "offline" },
  expiring: { tone: "warning", icon: "clock" },
  "low-balance": { tone: "warning", icon: "warning" },
};

/** The banner's parameters: the days left, or the amount with two decimals. */
function bannerParams(banner: Banned): Record<string, string | number> | undefined {
  if (banner.kind === "expiring") return { days: banner.days };
  if (banner.kind === "low-balance") return { amount: formatMoney(banner.amount) };
  return undefined;
}

export function AccountBanner({ banner }: { banner: Banned }) {
  const actions = useActions();
  const { consoleUrl } = useBridge();
  const prefix = `banner.${banner.kind}` as const;
  const params = bannerParams(banner);
  const label = lookupMessage(`${prefix}.action`);
  let action;
  switch (banner.kind) {
    case "signed-out":
    case "rejected":
      action = (
        <Button variant="primary" onClick={() => actions.show("login")}>
          {label}
        </Button>
      );
      break;
    case "expiring":
      action = <Button onClick={() => actions.show("login")}>{label}</Button>;
      break;
    case "offline":
      action = <IconButton icon="refresh" label={label} onClick={() => void actions.refresh()} />;
      break;
    case "low-balance":
      action = (
        <ExternalLink address={consoleUrl("wallet")} icon="card">
          {label}
        </ExternalLink>
      );
      break;
  }
  return (
    <Banner
      tone={LOOK[banner.kind].tone}
      icon={LOOK[banner.kind].icon}
      title={lookupMessage(`${prefix}.title`, params)}
      body={lookupMessage(`${prefix}.body`, params)}
      action={action}
    />
  );
}
